// printf-style formatting into an owned UTF-8 string, for the few log lines
// that need C number formats ("%.3f"). The format must be a literal the
// compiler can check; a format the C library rejects raises PrintfFormatFailed.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

class PrintfFormatFailed : public DebuggableException {};

AutoUString<UTF8> FormatPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
