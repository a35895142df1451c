// A text range: two pointers to code units owned elsewhere, passed by value.
// It never owns its text; the owner keeps the units alive while the range is
// used. Empty when begin is not below end; {null, null} is the usual empty range.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/TextEncoding.h"

#include <cstddef>
#include <string>
#include <string_view>

template <class E>
struct UStringRef {
  using Unit = typename E::Unit;

  const Unit* begin = nullptr;
  const Unit* end = nullptr;

  constexpr UStringRef() noexcept = default;
  constexpr UStringRef(const Unit* b, const Unit* e) noexcept : begin(b), end(e) {}
  constexpr UStringRef(std::basic_string_view<Unit> v) noexcept
      : begin(v.data()), end(v.data() + v.size()) {}
  UStringRef(const std::basic_string<Unit>& s) noexcept : begin(s.data()), end(s.data() + s.size()) {}
  // A literal, without its terminating zero.
  template <std::size_t N>
  constexpr UStringRef(const Unit (&literal)[N]) noexcept : begin(literal), end(literal + N - 1) {}

  constexpr std::size_t Length() const noexcept { return begin < end ? static_cast<std::size_t>(end - begin) : 0; }
  constexpr bool Empty() const noexcept { return !(begin < end); }
  constexpr std::basic_string_view<Unit> View() const noexcept { return {begin, Length()}; }
  std::basic_string<Unit> ToStdString() const { return std::basic_string<Unit>(View()); }

  // The same units as a byte range, without copying.
  ConstData AsData() const noexcept {
    return ConstData(reinterpret_cast<const std::uint8_t*>(begin),
                     reinterpret_cast<const std::uint8_t*>(begin + Length()));
  }
  // Bytes labelled as text of this encoding, without copying (8-bit tags only).
  static UStringRef FromData(ConstData d) noexcept {
    static_assert(sizeof(Unit) == 1);
    return UStringRef(reinterpret_cast<const Unit*>(d.begin), reinterpret_cast<const Unit*>(d.begin + d.Length()));
  }
};

using UTF8Ref = UStringRef<UTF8>;

// Equality and ordering of text ranges are those of ConstData: byte-wise,
// unsigned, the shorter first on a common prefix; all empty ranges are equal.
// This is the ordering of every map and set keyed by text.
template <class E>
bool operator==(UStringRef<E> a, UStringRef<E> b) noexcept {
  return a.View() == b.View();
}
template <class E>
bool operator<(UStringRef<E> a, UStringRef<E> b) noexcept {
  if constexpr (sizeof(typename E::Unit) == 1)
    return ConstData::Less(a.AsData(), b.AsData());
  else
    return a.View() < b.View();  // char16_t is unsigned
}

// The first occurrence of pattern in text: its position, or text.end when there
// is none. An empty pattern matches at the start.
template <class E>
const typename E::Unit* FindText(UStringRef<E> text, UStringRef<E> pattern) noexcept {
  auto pos = text.View().find(pattern.View());
  return pos == std::basic_string_view<typename E::Unit>::npos ? text.begin + text.Length() : text.begin + pos;
}
