// One-shot runs of a filter over a whole range, collected into a string. The
// filter is finished at the end, so any failure it raises there (an odd count
// of hexadecimal digits, say) comes out of these calls.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <string>

class DataFilter;

std::string FilterToStdString(ConstData range, DataFilter& filter);
// The output is taken as UTF-8 as it is; it is not validated.
AutoUString<UTF8> FilterToUTF8Text(ConstData range, DataFilter& filter);
