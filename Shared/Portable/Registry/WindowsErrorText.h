// The description of an error code that file, socket and directory errors show:
// "Windows Error 0x{code}%: {the system's text}". The "%" after the number is
// part of the text.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

AutoUString<UTF8> WindowsErrorText(std::uint32_t code);
