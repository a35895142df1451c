#include "Shared/Portable/Ascii/ByteVector.h"

void AppendToByteVector(std::vector<std::uint8_t>& bytes, ConstData range) {
  bytes.insert(bytes.end(), range.begin, range.begin + range.Length());
}

std::vector<std::uint8_t> MakeByteVector(ConstData range) {
  return std::vector<std::uint8_t>(range.begin, range.begin + range.Length());
}
