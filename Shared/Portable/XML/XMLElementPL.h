// An element of the simple parser's tree: name, attribute pairs in document
// order (a name may repeat), its own text and its children. Attribute names
// match ignoring ASCII case. An element can be re-initialised to take the next
// document of the same shape in place; read its children through GetChildren,
// which drops those the new document did not reuse. A copy is a deep copy;
// destruction takes any depth without deep recursion.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/XML/DuplicatingPtr.h"
#include "Shared/Portable/XML/XMLHandler.h"

#include <list>
#include <optional>
#include <vector>

class XMLElementPL {
public:
  XMLElementPL(UTF8Ref name, const XMLAttributePointers& attributes);
  XMLElementPL(const XMLElementPL& other);
  XMLElementPL(XMLElementPL&& other) noexcept;
  XMLElementPL& operator=(const XMLElementPL& other);
  XMLElementPL& operator=(XMLElementPL&& other) noexcept;
  ~XMLElementPL();

  const SharedUString& GetName() const noexcept { return name_; }
  const std::vector<XMLAttributePair>& GetAttributes() const noexcept { return attributes_; }
  // All text delivered while the element was innermost, whitespace included.
  UTF8Ref GetText() const noexcept { return text_.Ref(); }
  void AppendText(UTF8Ref text) { text_.Append(text); }

  // The value of the first attribute of that name, ignoring ASCII case; an
  // empty range when there is none.
  UTF8Ref GetAttribute(UTF8Ref name) const noexcept;
  bool HasAttribute(UTF8Ref name) const noexcept;

  const std::list<XMLElementPL>& GetChildren();

  // Takes a new name and attributes, empties the text and makes the children
  // available for reuse by AddChild, first to last.
  void Reinitialise(UTF8Ref name, const XMLAttributePointers& attributes);
  // The next reusable child, re-initialised, or else a new last child.
  XMLElementPL& AddChild(UTF8Ref name, const XMLAttributePointers& attributes);

private:
  using Children = std::list<XMLElementPL>;

  void AssignAttributes(const XMLAttributePointers& attributes);
  void DropUnusedChildren();

  SharedUString name_;
  std::vector<XMLAttributePair> attributes_;
  AutoUString<UTF8> text_;
  DuplicatingPtr<Children> children_;
  // While re-initialised: the first child not yet reused.
  std::optional<Children::iterator> reuse_;
};
