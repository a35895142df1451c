// Content domains are named by four ASCII characters carried as one 32-bit
// number, the first character in the top byte; 0 means no domain. The text
// conversions are FourCharCodeToText and ParseDomainID; a code with a byte of
// 0x80 or more has no text.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <memory>

class CustomSiteName;
class XMLElement;
class XMLWriter;

// "ORV " (with its space).
inline constexpr std::uint32_t DefaultDomainCode = 0x4F525620u;

// The code of the element's text; 0 unless it is exactly four ASCII bytes.
std::uint32_t ReadFourCharCodeXML(const XMLElement& element);
// Nothing for 0; otherwise an element holding the code's text (empty for a
// code that has none).
void WriteFourCharCodeXML(XMLWriter& writer, UTF8Ref elementName, std::uint32_t code);

// A copy that owns itself, or null for null.
std::unique_ptr<CustomSiteName> CloneCustomSiteName(const CustomSiteName* name);
