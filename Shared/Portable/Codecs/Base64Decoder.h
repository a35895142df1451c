// Reads Base64 (alphabet A-Z a-z 0-9 + /) leniently: every other byte, "="
// padding and line breaks included, is skipped, and bits left over at the end
// are dropped. It raises nothing; malformed input gives what its valid
// characters give, so callers that need a check make it on the result.
#pragma once

#include "Shared/Portable/Codecs/DataFilter.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <vector>

class Base64Decoder : public DataFilter {
public:
  void Filter(ConstData& input, MutableData& output) override;

private:
  std::uint32_t bits_ = 0;  // the low bitCount_ bits are the ones held
  std::uint8_t bitCount_ = 0;
};

std::vector<std::uint8_t> Base64DecodeBytes(UTF8Ref text);
