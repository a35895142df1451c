// The event interface of the simple XML parser. Names and texts are ranges,
// attributes pointers to name/value pairs in document order (a name may
// repeat); all are valid only during the call.
#pragma once

#include "Shared/Portable/Text/SharedUString.h"

#include <utility>
#include <vector>

using XMLAttributePair = std::pair<SharedUString, SharedUString>;
using XMLAttributePointers = std::vector<const XMLAttributePair*>;

class XMLHandler {
public:
  virtual ~XMLHandler() = default;
  virtual void StartElement(UTF8Ref name, const XMLAttributePointers& attributes) = 0;
  virtual void EndElement(UTF8Ref name) = 0;
  // A piece of character data; one element's text may come in several pieces.
  virtual void Text(UTF8Ref text) = 0;
  // Markup opened by "<?"; the name keeps its "?" ("?xml" for the
  // declaration). Does nothing unless overridden.
  virtual void ProcessingInstruction(UTF8Ref name, const XMLAttributePointers& attributes);
};
