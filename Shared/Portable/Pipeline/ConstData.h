// A byte range {begin, end} over bytes owned elsewhere, passed by value
// through the pipeline. A range handed to a receiver is valid only during that
// call: a stage that needs the bytes later copies them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct ConstData {
  const std::uint8_t* begin = nullptr;
  const std::uint8_t* end = nullptr;

  constexpr ConstData() noexcept = default;
  constexpr ConstData(const std::uint8_t* b, const std::uint8_t* e) noexcept : begin(b), end(e) {}
  ConstData(const void* b, std::size_t length) noexcept
      : begin(static_cast<const std::uint8_t*>(b)), end(static_cast<const std::uint8_t*>(b) + length) {}
  ConstData(std::string_view s) noexcept : ConstData(s.data(), s.size()) {}

  constexpr std::size_t Length() const noexcept { return begin < end ? static_cast<std::size_t>(end - begin) : 0; }
  constexpr bool Empty() const noexcept { return !(begin < end); }
  std::string_view View() const noexcept { return {reinterpret_cast<const char*>(begin), Length()}; }

  // Bytes compare as unsigned values; two empty ranges are equal.
  static bool Equals(ConstData a, ConstData b) noexcept;
  // Lexicographic; on a common prefix the shorter range is less.
  static bool Less(ConstData a, ConstData b) noexcept;
  static int Compare(ConstData a, ConstData b) noexcept;
  static bool ContainsByte(ConstData r, std::uint8_t c) noexcept;
  // An empty sub is always contained.
  static bool Contains(ConstData r, ConstData sub) noexcept;
  static bool EndsWith(ConstData r, ConstData suffix) noexcept;
  // Copies min(source, destination) bytes to the start of destination and
  // returns the part of source that was not copied.
  static ConstData CopyPrefixTo(ConstData source, struct MutableData destination) noexcept;
};

// A writable byte range. Readers and codecs advance its begin past the bytes
// they filled, so the caller sees the free part that remains.
struct MutableData {
  std::uint8_t* begin = nullptr;
  std::uint8_t* end = nullptr;

  constexpr MutableData() noexcept = default;
  constexpr MutableData(std::uint8_t* b, std::uint8_t* e) noexcept : begin(b), end(e) {}
  MutableData(void* b, std::size_t length) noexcept
      : begin(static_cast<std::uint8_t*>(b)), end(static_cast<std::uint8_t*>(b) + length) {}

  constexpr std::size_t Length() const noexcept { return begin < end ? static_cast<std::size_t>(end - begin) : 0; }
  constexpr bool Empty() const noexcept { return !(begin < end); }
  operator ConstData() const noexcept { return ConstData(begin, end); }
};

std::string MakeStdString(ConstData r);

// Copies min(source, destination) bytes from the start of source to the start
// of destination and advances both begins past them.
void CopyIntoRange(ConstData& source, MutableData& destination) noexcept;
