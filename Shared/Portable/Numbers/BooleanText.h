// The truth value of a setting or attribute text: only "0" and "false",
// exactly and case-sensitively, are false; every other text, "FALSE" and the
// empty text included, is true.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

bool TextIsTrue(UTF8Ref text) noexcept;
