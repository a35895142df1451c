#include "Shared/Portable/Codecs/DataFilter.h"

void DataFilter::Filter(ConstData& input, MutableData& output) { CopyIntoRange(input, output); }
