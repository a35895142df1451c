// One named field of a stored content object, and the fixed vocabulary of
// field names with their in-memory codes. Codes are never stored: a field
// read back always gets the code the running program gives its name.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

// The code of a known field name; 0 for any other name.
using ContentFieldCode = std::uint32_t;

struct ContentField {
  ContentFieldCode Code = 0;
  // 0 for a single-valued field; 1, 2, 3 ... for the values of a repeated one.
  std::uint32_t Number = 0;
  AutoUString<UTF8> Name;
  AutoUString<UTF8> Contents;
};

// Names match byte for byte, except the three "MIME_X-REMEDO-..." names, whose
// letters match in either case. The name ends at its first NUL byte.
ContentFieldCode MatchContentFieldName(UTF8Ref name);

// A field whose Code is that of its name.
ContentField MakeContentField(UTF8Ref name, std::uint32_t number, UTF8Ref contents);

// True for the five fields whose values are XML documents ("ActionSettings",
// "BaselineSettings", "ComponentsXML", "GroupSpecificationXML",
// "SuccessCriteria"), compared byte for byte.
bool IsXMLValuedField(UTF8Ref name) noexcept;
