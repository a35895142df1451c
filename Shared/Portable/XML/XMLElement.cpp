#include "Shared/Portable/XML/XMLElement.h"

#include "Shared/Portable/Numbers/BooleanText.h"

#include <cstring>

namespace {
UTF8Ref NameFromCString(const char* name) noexcept {
  return name == nullptr ? UTF8Ref() : UTF8Ref(name, name + std::strlen(name));
}
}  // namespace

XMLElement::XMLElement(UTF8Ref name, const XMLAttributeMap& attributes)
    : name_(AutoUString<UTF8>(name)), attributes_(attributes) {}

XMLElement::~XMLElement() {
  // Each element taken off the work list hands its children to the list
  // before it dies, so no destructor ever sees a grandchild.
  std::vector<XMLElement> pending = std::move(children_);
  while (!pending.empty()) {
    std::vector<XMLElement> grandchildren = std::move(pending.back().children_);
    pending.pop_back();
    for (XMLElement& child : grandchildren) pending.push_back(std::move(child));
  }
}

XMLElement* XMLElement::AddChild(const XMLElement& element) {
  children_.push_back(element);
  return &children_.back();
}

void XMLElement::AppendText(UTF8Ref text) { text_.insert(text_.end(), text.begin, text.begin + text.Length()); }

UTF8Ref XMLElement::GetText() const noexcept {
  if (text_.empty()) return UTF8Ref();
  return UTF8Ref(text_.data(), text_.data() + text_.size());
}

AutoUString<UTF8> XMLElement::GetTextCopy() const { return AutoUString<UTF8>(GetText()); }

void XMLElement::GetTextCopy(AutoUString<UTF8>& target) const { target.Assign(GetText()); }

bool XMLElement::GetTextAsBool() const noexcept { return TextIsTrue(GetText()); }

UTF8Ref XMLElement::GetAttribute(UTF8Ref name) const {
  const auto found = attributes_.find(name);
  if (found == attributes_.end()) throw NoSuchAttribute();
  return found->second.Ref();
}

UTF8Ref XMLElement::GetAttribute(const char* name) const { return GetAttribute(NameFromCString(name)); }

bool XMLElement::HasAttribute(UTF8Ref name) const noexcept { return attributes_.find(name) != attributes_.end(); }

bool XMLElement::HasAttribute(const char* name) const noexcept { return HasAttribute(NameFromCString(name)); }

void XMLElement::GetAttributeCopy(UTF8Ref name, AutoUString<UTF8>& target) const { target.Assign(GetAttribute(name)); }

const XMLElement& XMLElement::GetChild(UTF8Ref name) const {
  const XMLElement* child = FindChild(name);
  if (child == nullptr) throw NoSuchChildElement();
  return *child;
}

bool XMLElement::HasChild(UTF8Ref name) const noexcept { return FindChild(name) != nullptr; }

const XMLElement* XMLElement::FindChild(UTF8Ref name) const noexcept {
  for (const XMLElement& child : children_)
    if (child.name_.Ref() == name) return &child;
  return nullptr;
}
