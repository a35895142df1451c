#include "Shared/Portable/MIME/PendingEscape.h"

#include "Shared/Portable/Ascii/CharacterClass.h"

#include <algorithm>

namespace {

bool IsHex(std::uint8_t c) noexcept { return HexDigitSet().Contains(c); }

}  // namespace

std::uint8_t DecodeHexEscape(std::uint8_t high, std::uint8_t low) noexcept {
  return static_cast<std::uint8_t>(HexDigitValue(high) << 4 | HexDigitValue(low));
}

const std::uint8_t* FindHexEscape(ConstData range) noexcept {
  const std::uint8_t* p = range.begin;
  while (p < range.end && !(*p == '=' && range.end - p >= 3 && IsHex(p[1]) && IsHex(p[2]))) ++p;
  return p;
}

void PendingEscape::Append(ConstData bytes) noexcept {
  const std::size_t count = std::min(bytes.Length(), sizeof bytes_ - length_);
  std::copy_n(bytes.begin, count, bytes_ + length_);
  length_ += count;
}

void PendingEscape::HoldTrailing(ConstData& piece) noexcept {
  if (piece.Empty()) return;
  std::size_t held = 0;
  if (piece.end[-1] == '=')
    held = 1;
  else if (piece.Length() >= 2 && piece.end[-2] == '=' && IsHex(piece.end[-1]))
    held = 2;
  Append(ConstData(piece.end - held, piece.end));
  piece.end -= held;
}

PendingEscape::Completion PendingEscape::Complete(ConstData& piece, std::uint8_t& decoded) noexcept {
  if (length_ == 0 || piece.Empty()) return Completion::Nothing;
  const std::uint8_t first = piece.begin[0];
  if (!IsHex(first)) return Completion::Unmatched;
  if (length_ == 2) {
    decoded = DecodeHexEscape(bytes_[1], first);
    piece.begin += 1;
  } else if (piece.Length() == 1) {
    Append(ConstData(piece.begin, 1));
    piece.begin += 1;
    return Completion::StillPending;
  } else if (IsHex(piece.begin[1])) {
    decoded = DecodeHexEscape(first, piece.begin[1]);
    piece.begin += 2;
  } else {
    return Completion::Unmatched;
  }
  length_ = 0;
  return Completion::Decoded;
}
