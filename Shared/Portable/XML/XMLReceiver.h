// The event interface of every XML reader: a start for each element with its
// attributes, its text in one or more pieces, and an end. The ranges and the
// map are valid only during the call; a receiver that keeps them copies them.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Portable/XML/XMLAttributeMap.h"

class XMLReceiver {
public:
  virtual ~XMLReceiver() = default;
  // Each does nothing unless overridden.
  virtual void StartElement(UTF8Ref name, const XMLAttributeMap& attributes);
  // Closes the innermost open element; the event names no element.
  virtual void EndElement();
  // A piece of character data of the innermost open element.
  virtual void Text(UTF8Ref text);
};
