// Writes bytes as Base64 (alphabet A-Z a-z 0-9 + /) in one line, with "="
// padding written by Finish: call it, or the last one to three characters are
// missing.
#pragma once

#include "Shared/Portable/Codecs/DataFilter.h"

#include <cstdint>
#include <string>

class Base64Encoder : public DataFilter {
public:
  void Filter(ConstData& input, MutableData& output) override;
  bool IsFinished() override { return bitCount_ == 0; }
  // Writes all that is left at once (at most four characters after a Filter
  // that was not stopped by a full output); raises DataOverflow, writing
  // nothing, when that does not fit.
  void Finish(MutableData& output) override;

private:
  void Emit(MutableData& output) noexcept;

  std::uint32_t bits_ = 0;   // the low bitCount_ bits are the ones held
  std::uint8_t bitCount_ = 0;
};

std::string Base64EncodeText(ConstData bytes);
