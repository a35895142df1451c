// The "=" and two hex digits escapes of quoted-printable text and of the Q
// encoding of header words, and the escape cut off at the end of one piece of
// text that the next piece may complete. The holder keeps at most "=" and one
// digit; nothing is ever appended beyond that.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstddef>
#include <cstdint>

// The byte of two hex digits of either case.
std::uint8_t DecodeHexEscape(std::uint8_t high, std::uint8_t low) noexcept;
// The first "=" inside the range that two hex digits follow inside it, or
// the range's end.
const std::uint8_t* FindHexEscape(ConstData range) noexcept;

class PendingEscape {
public:
  enum class Completion {
    Nothing,       // nothing pending, or an empty piece
    Decoded,       // the escape's byte is ready
    StillPending,  // "=" and one digit now, the piece used up
    Unmatched,     // the piece does not go on with a digit: pass the pending bytes as text
  };

  bool Empty() const noexcept { return length_ == 0; }
  ConstData Bytes() const noexcept { return ConstData(bytes_, length_); }
  void Clear() noexcept { length_ = 0; }

  // Takes a last "=", or a last "=" and hex digit, off the end of the piece.
  void HoldTrailing(ConstData& piece) noexcept;
  // Joins the pending bytes with the first bytes of the piece, dropping what
  // it used from the piece; on Decoded the byte is written and the holder
  // emptied. On Unmatched the piece is left as it was.
  Completion Complete(ConstData& piece, std::uint8_t& decoded) noexcept;

private:
  void Append(ConstData bytes) noexcept;

  std::uint8_t bytes_[3] = {};
  std::size_t length_ = 0;
};
