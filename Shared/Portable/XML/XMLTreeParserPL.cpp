#include "Shared/Portable/XML/XMLTreeParserPL.h"

#include "Shared/Portable/XML/XMLNestingDepth.h"

void XMLTreeParserPL::StartElement(UTF8Ref name, const XMLAttributePointers& attributes) {
  if (open_.empty()) {
    if (root_)
      root_->Reinitialise(name, attributes);
    else
      root_ = std::make_unique<XMLElementPL>(name, attributes);
    open_.push_back(root_.get());
    return;
  }
  if (open_.size() >= MaxXMLNestingDepth) throw XMLNestingTooDeep();
  open_.push_back(&open_.back()->AddChild(name, attributes));
}

void XMLTreeParserPL::EndElement(UTF8Ref) {
  if (!open_.empty()) open_.pop_back();
}

void XMLTreeParserPL::Text(UTF8Ref text) {
  if (!open_.empty()) open_.back()->AppendText(text);
}
