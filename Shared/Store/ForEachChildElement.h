// Visits the direct children of an element whose name equals a given name
// byte for byte, in document order.
#pragma once

#include "Shared/Portable/XML/XMLElement.h"

template <class Callback>
void ForEachChildElement(const XMLElement& element, UTF8Ref childName, Callback&& callback) {
  for (const XMLElement& child : element.GetChildren())
    if (child.GetName().View() == childName.View()) callback(child);
}
