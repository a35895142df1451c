// A 27-character token made from bytes: the standard Base64 text of their
// SHA-1 digest without its final "=" padding.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

#include <string>

std::string SHA1Base64Text(ConstData bytes);
