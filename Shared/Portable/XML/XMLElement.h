// One element of a parsed XML document, owning its whole subtree: name,
// attributes, its own character data (whitespace between children included,
// the children's text not) and its children by value, in document order.
// Name lookups are byte-exact; ranges returned stay valid until it changes.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/XML/XMLAttributeMap.h"

#include <vector>

// An attribute that was asked for is not there.
class NoSuchAttribute : public DebuggableException {};
// No child element has the name that was asked for.
class NoSuchChildElement : public DebuggableException {};

class XMLElement {
public:
  XMLElement(UTF8Ref name, const XMLAttributeMap& attributes);
  XMLElement(const XMLElement& other) = default;
  XMLElement(XMLElement&& other) noexcept = default;
  XMLElement& operator=(const XMLElement& other) = default;
  XMLElement& operator=(XMLElement&& other) noexcept = default;
  // Takes the subtree apart level by level, so a tree of any depth goes
  // without deep recursion.
  ~XMLElement();

  const SharedUString& GetName() const noexcept { return name_; }
  const XMLAttributeMap& GetAttributes() const noexcept { return attributes_; }
  const std::vector<XMLElement>& GetChildren() const noexcept { return children_; }

  // Stores a copy of the element after the last child. The pointer stays valid
  // until the next child is added.
  XMLElement* AddChild(const XMLElement& element);
  void AppendText(UTF8Ref text);

  // {null, null} when the element has no text.
  UTF8Ref GetText() const noexcept;
  AutoUString<UTF8> GetTextCopy() const;
  void GetTextCopy(AutoUString<UTF8>& target) const;
  // False only for exactly "0" and "false"; the empty text is true.
  bool GetTextAsBool() const noexcept;

  // The attribute of exactly that name; NoSuchAttribute when there is none.
  // A null name is the empty name.
  UTF8Ref GetAttribute(UTF8Ref name) const;
  UTF8Ref GetAttribute(const char* name) const;
  bool HasAttribute(UTF8Ref name) const noexcept;
  bool HasAttribute(const char* name) const noexcept;
  void GetAttributeCopy(UTF8Ref name, AutoUString<UTF8>& target) const;

  // The first child of exactly that name; NoSuchChildElement when none.
  const XMLElement& GetChild(UTF8Ref name) const;
  bool HasChild(UTF8Ref name) const noexcept;

private:
  const XMLElement* FindChild(UTF8Ref name) const noexcept;

  SharedUString name_;
  XMLAttributeMap attributes_;
  std::vector<char> text_;
  std::vector<XMLElement> children_;
};
