// A buffer being filled over an area its user owns: start to cursor is the
// filled part, cursor to end the free part. Whoever writes into Free() moves
// the cursor past the bytes written.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstdint>

struct FillBuffer {
  std::uint8_t* cursor = nullptr;
  std::uint8_t* end = nullptr;
  std::uint8_t* start = nullptr;

  constexpr FillBuffer() noexcept = default;
  explicit constexpr FillBuffer(MutableData area) noexcept : cursor(area.begin), end(area.end), start(area.begin) {}

  ConstData Filled() const noexcept { return ConstData(start, cursor); }
  MutableData Free() const noexcept { return MutableData(cursor, end); }
};
