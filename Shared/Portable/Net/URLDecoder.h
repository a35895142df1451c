// Turns "%" and two hexadecimal digits (either case) into that byte and copies
// every other byte, "+" included. A malformed escape passes through unchanged
// ("%zz", "%4g"); one left open at the end of the input is held until the next
// Filter, and written as it stands only by Finish.
#pragma once

#include "Shared/Portable/Codecs/DataFilter.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstddef>
#include <cstdint>

class URLDecoder : public DataFilter {
public:
  void Filter(ConstData& input, MutableData& output) override;
  bool IsFinished() override { return state_ == State::Copying; }
  // Writes what an escape open at the end held back, as far as there is room.
  void Finish(MutableData& output) override;

private:
  enum class State : std::uint8_t {
    Copying,
    PercentRead,    // "%" consumed, nothing written for it yet
    DigitRead,      // "%" and the digit in held_ consumed
    HeldByteDue,    // "%" written, held_ still to be written
  };

  State state_ = State::Copying;
  std::uint8_t held_ = 0;
};

// Decodes, finishing the decoder: an escape open at the end is kept as it
// stands ("ab%4" gives "ab%4"). The decoding of request paths and values.
AutoUString<UTF8> URLDecode(ConstData bytes);
// Decodes without finishing: an escape open at the very end is dropped ("ab%"
// and "ab%4" give "ab"), while the same bytes inside the text pass through.
AutoUString<UTF8> URLDecodeText(ConstData bytes);
// Decodes into the caller's range, advancing its begin; when room remains the
// decoder is finished into it, so an escape open at the end is kept.
void URLDecodeInto(ConstData bytes, MutableData& output);
// The length URLDecode gives for the bytes, without decoding them.
std::size_t URLDecodedLength(ConstData bytes) noexcept;
