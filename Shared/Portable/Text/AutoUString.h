// The owned string of the system, over an encoding tag. Texts of up to 64 code
// units live inside the object; longer ones in a heap block of exactly
// `capacity` units. Appends grow to max(L + n, 2L, 64): growth doubles the
// current length, not the capacity. Copies never share a buffer; moves transfer
// a heap block and copy an inline text. A borrowed buffer (one a SharedUString
// group owns) is never freed by this object.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

// Tags whose Start context is a record (IANANamedTextEncoding): their strings
// keep a copy of the record, the text's label, beside the text.
template <class E>
inline constexpr bool CarriesEncodingRecord = !std::is_void_v<typename E::Context>;

template <class E>
class AutoUString;

// The strict conversions between UTF-8 and UTF-16 behind the converting
// constructors below (Charsets/UTF16Transcoding.h): ill-formed input raises
// WindowsCharacterSetResult.
AutoUString<UTF16> ConvertUTF8ToUTF16(UTF8Ref text);
AutoUString<UTF8> ConvertUTF16ToUTF8(UStringRef<UTF16> units);

namespace TextDetail {
template <class E, bool = CarriesEncodingRecord<E>>
struct EncodingRecordSlot {
  E record{};
};
template <class E>
struct EncodingRecordSlot<E, false> {};
}  // namespace TextDetail

template <class E>
class AutoUString {
public:
  using Encoding = E;
  using Unit = typename E::Unit;
  static constexpr std::size_t InlineCapacity = 64;

  // The capacity a string of `oldLength` units grows to when it must hold
  // `newLength`: twice the current length, at least the new length and 64.
  static constexpr std::size_t GrownCapacity(std::size_t newLength, std::size_t oldLength) noexcept {
    return std::max({newLength, 2 * oldLength, InlineCapacity});
  }

  AutoUString() noexcept { SetEmptyInline(); }
  explicit AutoUString(UStringRef<E> text) {
    SetEmptyInline();
    Assign(text);
  }
  // The UTF-16 conversion of UTF-8 text, ill-formed text refused.
  explicit AutoUString(UTF8Ref text)
    requires std::same_as<E, UTF16>
      : AutoUString(ConvertUTF8ToUTF16(text)) {}
  // A text labelled with the record of its encoding.
  AutoUString(UStringRef<E> text, const E& encoding)
    requires CarriesEncodingRecord<E>
      : AutoUString(text) {
    label_.record = encoding;
  }
  AutoUString(const AutoUString& other) : AutoUString(other.Ref()) { label_ = other.label_; }
  AutoUString(AutoUString&& other) noexcept {
    SetEmptyInline();
    MoveAssign(other);
  }
  AutoUString& operator=(const AutoUString& other) {
    if (this != &other) {
      Assign(other.Ref());
      label_ = other.label_;
    }
    return *this;
  }
  AutoUString& operator=(AutoUString&& other) noexcept {
    MoveAssign(other);
    return *this;
  }
  ~AutoUString() { Clear(); }

  // Replaces the text by a copy of the range: inline up to 64 units, else a
  // heap block of exactly the range's length. The range may lie in this string.
  void Assign(UStringRef<E> text) {
    AutoUString copy;
    copy.AllocateExact(text.Length());
    CopyUnits(copy.begin_, text.begin, text.Length());
    copy.end_ = copy.begin_ + text.Length();
    TakeText(copy);
  }

  // this <- source, label included; the source's text is left empty.
  void MoveAssign(AutoUString& source) noexcept {
    if (this == &source) return;
    label_ = source.label_;
    TakeText(source);
  }

  void Append(UStringRef<E> text) {
    const std::size_t n = text.Length();
    if (n == 0) return;
    const std::size_t length = Length();
    if (length + n <= capacity_) {
      CopyUnits(end_, text.begin, n);
      SetEnd(end_ + n);
      return;
    }
    AutoUString grown;
    grown.AllocateExact(GrownCapacity(length + n, length));
    CopyUnits(grown.begin_, begin_, length);
    CopyUnits(grown.begin_ + length, text.begin, n);
    grown.end_ = grown.begin_ + length + n;
    TakeText(grown);
  }
  void Append(Unit unit) { Append(UStringRef<E>(&unit, &unit + 1)); }

  // Replaces `count` units at `position` by the range. A count of zero, or a
  // span beyond the end, changes nothing (Replace never inserts).
  void Replace(std::size_t position, std::size_t count, UStringRef<E> text) {
    const std::size_t length = Length();
    if (count == 0 || position > length || count > length - position) return;
    if (Overlaps(text)) {
      // Moving the tail in place would overwrite the replacement text first.
      const AutoUString copy(text);
      Replace(position, count, copy.Ref());
      return;
    }
    const std::size_t m = text.Length();
    if (count == 1 && m == 1) {
      begin_[position] = *text.begin;
      return;
    }
    const std::size_t newLength = length - count + m;
    if (newLength <= capacity_) {
      CopyUnits(begin_ + position + m, begin_ + position + count, length - position - count);
      CopyUnits(begin_ + position, text.begin, m);
      SetEnd(begin_ + newLength);
      return;
    }
    AutoUString result;
    result.AllocateExact(GrownCapacity(newLength, length));
    CopyUnits(result.begin_, begin_, position);
    CopyUnits(result.begin_ + position, text.begin, m);
    CopyUnits(result.begin_ + position + m, begin_ + position + count, length - position - count);
    result.end_ = result.begin_ + newLength;
    TakeText(result);
  }

  void SetEnd(Unit* newEnd) {
    if (newEnd < begin_ || newEnd > begin_ + capacity_) throw std::out_of_range("SetEnd out of range");
    end_ = newEnd;
  }

  // Discards the text and provides room for at least max(64, hint, length)
  // units, with end = begin + length (those units are undefined).
  void Reset(std::size_t length, std::size_t capacityHint) {
    Clear();
    AllocateExact(std::max({InlineCapacity, capacityHint, length}));
    end_ = begin_ + length;
  }

  // Frees an owned heap buffer and returns to the empty inline state.
  void Clear() noexcept {
    if (!IsInline() && !borrowed_) delete[] begin_;
    SetEmptyInline();
  }

  Unit* Begin() noexcept { return begin_; }
  const Unit* Begin() const noexcept { return begin_; }
  Unit* End() noexcept { return end_; }
  const Unit* End() const noexcept { return end_; }
  std::size_t Length() const noexcept { return static_cast<std::size_t>(end_ - begin_); }
  std::size_t Capacity() const noexcept { return capacity_; }
  bool Empty() const noexcept { return end_ == begin_; }
  bool IsInline() const noexcept { return begin_ == inline_; }
  bool IsBorrowed() const noexcept { return borrowed_; }

  // The record of the text's encoding, for the tags that carry one. Text
  // operations (Assign, Append, Replace, Reset, Clear) leave it as it is;
  // copies and moves take it along.
  const E& EncodingRecord() const noexcept
    requires CarriesEncodingRecord<E>
  {
    return label_.record;
  }
  void SetEncodingRecord(const E& encoding) noexcept
    requires CarriesEncodingRecord<E>
  {
    label_.record = encoding;
  }

  UStringRef<E> Ref() const noexcept { return UStringRef<E>(begin_, end_); }
  operator UStringRef<E>() const noexcept { return Ref(); }
  std::basic_string_view<Unit> View() const noexcept { return {begin_, Length()}; }
  std::basic_string<Unit> ToStdString() const { return std::basic_string<Unit>(View()); }

  friend bool operator==(const AutoUString& a, const AutoUString& b) noexcept { return a.Ref() == b.Ref(); }
  friend bool operator<(const AutoUString& a, const AutoUString& b) noexcept { return a.Ref() < b.Ref(); }

protected:
  // The helpers of SharedUString, whose group rather than any one string owns
  // a shared heap buffer.

  // Takes `other`'s text without copying a heap buffer: the buffer is shared
  // and marked borrowed here. An inline text is copied.
  void BorrowFrom(const AutoUString& other) noexcept {
    Clear();
    if (other.IsInline()) {
      CopyUnits(inline_, other.inline_, other.Length());
      end_ = begin_ + other.Length();
      return;
    }
    begin_ = other.begin_;
    end_ = other.end_;
    capacity_ = other.capacity_;
    borrowed_ = true;
  }
  // Hands the heap buffer to an outside owner: this object never frees it.
  void MarkBorrowed() noexcept { borrowed_ = !IsInline(); }
  // Forgets the buffer without freeing it; the string is empty afterwards.
  void Forget() noexcept { SetEmptyInline(); }
  // Frees the heap buffer even when borrowed, once its outside owner says no
  // other holder is left; the string is empty afterwards.
  void FreeBorrowed() noexcept {
    borrowed_ = false;
    Clear();
  }

private:
  // MoveAssign of the text alone: the text operations build their result in a
  // scratch string and take it over this way, keeping this string's label.
  void TakeText(AutoUString& source) noexcept {
    Clear();
    if (source.IsInline()) {
      CopyUnits(inline_, source.inline_, source.Length());
      end_ = begin_ + source.Length();
    } else {
      begin_ = source.begin_;
      end_ = source.end_;
      capacity_ = source.capacity_;
    }
    borrowed_ = false;
    source.SetEmptyInline();
  }

  void SetEmptyInline() noexcept {
    begin_ = end_ = inline_;
    capacity_ = InlineCapacity;
    borrowed_ = false;
  }
  // Only on an empty inline string: storage for exactly n units (inline up to 64).
  void AllocateExact(std::size_t n) {
    if (n > InlineCapacity) {
      begin_ = end_ = new Unit[n];
      capacity_ = n;
    }
  }
  bool Overlaps(UStringRef<E> text) const noexcept {
    return text.begin < begin_ + capacity_ && begin_ < text.begin + text.Length();
  }
  static void CopyUnits(Unit* to, const Unit* from, std::size_t n) noexcept {
    if (n != 0) std::memmove(to, from, n * sizeof(Unit));
  }

  Unit* begin_;
  Unit* end_;
  std::uint64_t capacity_;
  bool borrowed_;
  [[no_unique_address]] TextDetail::EncodingRecordSlot<E> label_;
  Unit inline_[InlineCapacity];
};

// The string type of texts that live long (map keys, record fields): a result
// stored into it is always an exact-size copy, never a builder's spare capacity.
template <class E>
class CopiedUString : public AutoUString<E> {
public:
  using AutoUString<E>::AutoUString;
  CopiedUString() noexcept = default;
  CopiedUString(const AutoUString<E>& other) : AutoUString<E>(other) {}
  // The UTF-8 conversion of UTF-16 text, unpaired surrogates refused.
  explicit CopiedUString(UStringRef<UTF16> units)
    requires std::same_as<E, UTF8>
      : AutoUString<E>(ConvertUTF16ToUTF8(units)) {}
};

inline AutoUString<UTF8> MakeAutoUString(UTF8Ref text) { return AutoUString<UTF8>(text); }

// Stores a text built elsewhere into its target: an AutoUString takes over the
// buffer unchanged, a CopiedUString gets an exact-size copy.
template <class E>
void StoreBuiltText(AutoUString<E>& target, AutoUString<E>&& built) noexcept {
  target.MoveAssign(built);
}
template <class E>
void StoreBuiltText(CopiedUString<E>& target, AutoUString<E>&& built) {
  target.Assign(built.Ref());
  if constexpr (CarriesEncodingRecord<E>) target.SetEncodingRecord(built.EncodingRecord());
  built.Clear();
}
