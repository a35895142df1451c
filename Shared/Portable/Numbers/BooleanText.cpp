#include "Shared/Portable/Numbers/BooleanText.h"

bool TextIsTrue(UTF8Ref text) noexcept { return !(text == UTF8Ref("0") || text == UTF8Ref("false")); }
