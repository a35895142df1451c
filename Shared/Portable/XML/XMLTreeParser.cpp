#include "Shared/Portable/XML/XMLTreeParser.h"

#include "Shared/Portable/XML/XMLNestingDepth.h"

void XMLTreeParser::StartElement(UTF8Ref name, const XMLAttributeMap& attributes) {
  if (open_.empty()) {
    root_ = std::make_unique<XMLElement>(name, attributes);
    open_.push_back(root_.get());
    return;
  }
  if (open_.size() >= MaxXMLNestingDepth) throw XMLNestingTooDeep();
  open_.push_back(open_.back()->AddChild(XMLElement(name, attributes)));
}

void XMLTreeParser::EndElement() {
  if (!open_.empty()) open_.pop_back();
}

void XMLTreeParser::Text(UTF8Ref text) {
  if (!open_.empty()) open_.back()->AppendText(text);
}

std::unique_ptr<XMLElement> XMLTreeParser::TakeRoot() noexcept {
  open_.clear();
  return std::move(root_);
}
