// Conversion of text in the legacy 8-bit code page (the "local" or ANSI code
// page of older peers and content) to UTF-8. Every byte converts: one the code
// page does not map becomes U+FFFD, so the conversion never fails on content.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <string_view>

// The code page that local 8-bit text is read in unless a setting names
// another (ANSICodePageName).
inline constexpr std::string_view DefaultLocalCodePage = "windows-1252";

// From the configured code page, ANSICodePageName.
AutoUString<UTF8> ConvertLocal8BitToUTF8(ConstData bytes);
// The same from a code page named as the converter library knows it.
AutoUString<UTF8> ConvertLocal8BitToUTF8(ConstData bytes, std::string_view codePage);

// The converter library has no converter for the code page (its data is
// missing or the name is unknown), or could not convert at all.
class LocalCodePageConversionFailed : public DebuggableException {};
