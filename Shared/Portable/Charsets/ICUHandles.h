// Ownership of the converter library's handles and its 32-bit lengths: every
// conversion in this folder opens converters through these and checks its
// lengths with ICULength before handing them to the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct UConverter;

struct UConverterCloser {
  void operator()(UConverter* converter) const noexcept;
};
using UConverterHandle = std::unique_ptr<UConverter, UConverterCloser>;

// The library counts in signed 32-bit lengths; a longer text raises
// RequiredValueWouldOverflow.
std::int32_t ICULength(std::size_t length);
