#include "Shared/Portable/Net/SplitBySeparator.h"

#include "Shared/Portable/Ascii/TextOperations.h"

std::vector<UTF8Ref> SplitBySeparator(UTF8Ref text, UTF8Ref separator, bool trim, bool keepEmpty) {
  if (separator.Empty() || separator.Length() > text.Length()) return {trim ? TrimWhitespace(text) : text};
  return SplitText(text, separator, trim, keepEmpty);
}
