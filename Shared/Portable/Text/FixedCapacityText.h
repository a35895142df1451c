// The allocation-free result of the number and date formatters: at most N
// bytes of text followed by two zero bytes, so the text can also be used as a
// zero-terminated 8-bit or 16-bit string.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <cstring>

class ConstDataCapacityExceeded;
[[noreturn]] void ThrowConstDataCapacityExceeded();

template <std::size_t N>
struct FixedCapacityText {
  std::uint64_t length = 0;
  char text[N + 2] = {};  // N bytes of text, then room for the two zero bytes

  static constexpr std::size_t Capacity() noexcept { return N; }
  std::size_t Length() const noexcept { return static_cast<std::size_t>(length); }
  bool Empty() const noexcept { return length == 0; }
  UTF8Ref Ref() const noexcept { return UTF8Ref(text, text + length); }
  operator UTF8Ref() const noexcept { return Ref(); }
  std::string_view View() const noexcept { return {text, Length()}; }
  const char* CStr() const noexcept { return text; }  // zero-terminated

  void Clear() noexcept { SetLength(0); }
  // Raises ConstDataCapacityExceeded when the text would not fit.
  void Append(UTF8Ref piece) {
    const std::size_t n = piece.Length();
    if (n > N - Length()) ThrowConstDataCapacityExceeded();
    if (n != 0) std::memcpy(text + length, piece.begin, n);
    SetLength(Length() + n);
  }
  void Append(char c) { Append(UTF8Ref(&c, &c + 1)); }
  static FixedCapacityText From(UTF8Ref piece) {
    FixedCapacityText t;
    t.Append(piece);
    return t;
  }

private:
  void SetLength(std::size_t n) noexcept {
    length = n;
    text[n] = 0;
    text[n + 1] = 0;
  }
};
