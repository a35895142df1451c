// Writes each byte as two lower-case hexadecimal digits, high digit first.
// When the output ends between the two digits of a byte, the second is kept
// and written by the next Filter or by Finish, so Finish must be called.
#pragma once

#include "Shared/Portable/Codecs/DataFilter.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <string>

class HexEncoder : public DataFilter {
public:
  void Filter(ConstData& input, MutableData& output) override;
  bool IsFinished() override { return pendingDigit_ == 0; }
  // Raises DataOverflow when a digit is pending and the output is full.
  void Finish(MutableData& output) override;

private:
  char pendingDigit_ = 0;  // 0: none
};

std::string HexEncodeBytes(ConstData bytes);
AutoUString<UTF8> HexEncodeText(ConstData bytes);
