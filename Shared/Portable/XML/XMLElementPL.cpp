#include "Shared/Portable/XML/XMLElementPL.h"

#include "Shared/Portable/Ascii/CaseFolding.h"

#include <iterator>
#include <memory>
#include <utility>

XMLElementPL::XMLElementPL(UTF8Ref name, const XMLAttributePointers& attributes) : name_(AutoUString<UTF8>(name)) {
  AssignAttributes(attributes);
}

XMLElementPL::XMLElementPL(const XMLElementPL& other)
    : name_(other.name_), attributes_(other.attributes_), text_(other.text_), children_(other.children_) {
  // The copy holds only the children a reader of the original would see.
  if (other.reuse_ && *other.reuse_ != other.children_->end())
    children_->erase(std::next(children_->begin(), std::distance(other.children_->begin(), *other.reuse_)),
                     children_->end());
}

XMLElementPL::XMLElementPL(XMLElementPL&& other) noexcept
    : name_(other.name_),
      attributes_(std::move(other.attributes_)),
      text_(std::move(other.text_)),
      children_(std::move(other.children_)),
      reuse_(std::exchange(other.reuse_, std::nullopt)) {}

XMLElementPL& XMLElementPL::operator=(XMLElementPL&& other) noexcept {
  name_ = other.name_;
  attributes_ = std::move(other.attributes_);
  text_ = std::move(other.text_);
  children_ = std::move(other.children_);
  reuse_ = std::exchange(other.reuse_, std::nullopt);
  return *this;
}

XMLElementPL& XMLElementPL::operator=(const XMLElementPL& other) {
  if (this != &other) *this = XMLElementPL(other);
  return *this;
}

XMLElementPL::~XMLElementPL() {
  if (!children_) return;
  // Every element taken off the work list first moves its own children onto
  // it, so no destructor below this one meets a grandchild.
  Children pending;
  pending.splice(pending.end(), *children_);
  while (!pending.empty()) {
    XMLElementPL& first = pending.front();
    if (first.children_) pending.splice(pending.end(), *first.children_);
    pending.pop_front();
  }
}

UTF8Ref XMLElementPL::GetAttribute(UTF8Ref name) const noexcept {
  for (const XMLAttributePair& attribute : attributes_)
    if (EqualsIgnoringCase(attribute.first, name)) return attribute.second.Ref();
  return UTF8Ref();
}

bool XMLElementPL::HasAttribute(UTF8Ref name) const noexcept {
  for (const XMLAttributePair& attribute : attributes_)
    if (EqualsIgnoringCase(attribute.first, name)) return true;
  return false;
}

const std::list<XMLElementPL>& XMLElementPL::GetChildren() {
  static const Children none;
  DropUnusedChildren();
  return children_ ? *children_ : none;
}

void XMLElementPL::Reinitialise(UTF8Ref name, const XMLAttributePointers& attributes) {
  name_ = AutoUString<UTF8>(name);
  AssignAttributes(attributes);
  text_.SetEnd(text_.Begin());
  reuse_.reset();
  if (children_) reuse_ = children_->begin();
}

XMLElementPL& XMLElementPL::AddChild(UTF8Ref name, const XMLAttributePointers& attributes) {
  if (reuse_ && *reuse_ != children_->end()) {
    XMLElementPL& child = **reuse_;
    ++*reuse_;
    child.Reinitialise(name, attributes);
    return child;
  }
  if (!children_) children_.Reset(std::make_unique<Children>());
  return children_->emplace_back(name, attributes);
}

void XMLElementPL::AssignAttributes(const XMLAttributePointers& attributes) {
  attributes_.clear();
  for (const XMLAttributePair* attribute : attributes) attributes_.push_back(*attribute);
}

void XMLElementPL::DropUnusedChildren() {
  if (!reuse_ || *reuse_ == children_->end()) return;
  children_->erase(*reuse_, children_->end());
  reuse_.reset();
}
