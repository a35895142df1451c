// The plain conversions between UTF-16, UTF-8 and the legacy code page that
// stands for the system's ANSI code page (ANSICodePageName). They never refuse
// text: an ill-formed or unmapped sequence read becomes U+FFFD, and a
// character the code page cannot write becomes "?". Use the strict transcoders
// where ill-formed text must be refused.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

AutoUString<UTF16> UTF8ToWide(UTF8Ref text);
AutoUString<UTF8> WideToUTF8(UStringRef<UTF16> units);

// These raise LocalCodePageConversionFailed when the converter library has no
// converter for the configured code page.
AutoUString<UTF16> Local8BitToWide(ConstData bytes);
AutoUString<Local8Bit> WideToLocal8Bit(UStringRef<UTF16> units);
// Through UTF-16.
AutoUString<Local8Bit> ConvertUTF8ToLocal8Bit(UTF8Ref text);
