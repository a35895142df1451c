#include "Shared/Portable/XML/XMLChildReaders.h"

#include "Shared/Portable/Binary/OptionalText.h"
#include "Shared/Portable/Numbers/BooleanText.h"
#include "Shared/Portable/XML/XMLElementPL.h"

namespace {

// The last child of that name; null when there is none.
const XMLElementPL* FindLastChild(XMLElementPL& element, UTF8Ref name) {
  const XMLElementPL* found = nullptr;
  for (const XMLElementPL& child : element.GetChildren())
    if (child.GetName().Ref() == name) found = &child;
  return found;
}

}  // namespace

void ReadChildText(XMLElementPL& element, UTF8Ref name, AutoUString<UTF8>& text) {
  if (const XMLElementPL* child = FindLastChild(element, name)) text.Assign(child->GetText());
}

void ReadChildBool(XMLElementPL& element, UTF8Ref name, bool& flag) {
  if (const XMLElementPL* child = FindLastChild(element, name)) flag = TextIsTrue(child->GetText());
}

void ReadOptionalChildText(XMLElementPL& element, UTF8Ref name, OptionalText& text) {
  if (const XMLElementPL* child = FindLastChild(element, name))
    text.Assign(child->GetText().AsData());
  else
    text = OptionalText();
}
