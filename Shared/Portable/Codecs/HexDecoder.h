// Turns pairs of hexadecimal digits (either case) into bytes. Every byte of
// the input must be a digit: white space and line breaks are errors too, and
// Finish raises when a digit is left without its partner.
#pragma once

#include "Shared/Portable/Codecs/DataFilter.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <string>

// A byte that is not a hexadecimal digit, or an odd number of digits. The
// decoder's state is undefined afterwards.
class InvalidHexDigit : public DebuggableException {};

class HexDecoder : public DataFilter {
public:
  void Filter(ConstData& input, MutableData& output) override;
  bool IsFinished() override { return pendingDigit_ == 0; }
  void Finish(MutableData& output) override;

private:
  char pendingDigit_ = 0;  // the first digit of a pair, 0: none
};

// Raises InvalidHexDigit for anything but an even number of digits.
std::string HexDecodeBytes(UTF8Ref text);
