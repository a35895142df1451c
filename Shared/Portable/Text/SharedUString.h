// A UTF-8 string whose heap buffer is shared between copies: a copy takes the
// same buffer and joins the group's LockedRefCount, and the last holder to let
// go frees it. A shared buffer is never written: Append always builds the
// result in a new buffer. Copies may be released on different threads.
#pragma once

#include "Shared/Portable/Platform/LockedRefCount.h"
#include "Shared/Portable/Text/AutoUString.h"

class SharedUString : private AutoUString<UTF8> {
public:
  SharedUString() = default;
  // Takes the text over; the new string has a group of its own.
  explicit SharedUString(AutoUString<UTF8> text) noexcept;
  SharedUString(const SharedUString& other) noexcept;
  SharedUString& operator=(const SharedUString& other);
  SharedUString& operator=(AutoUString<UTF8> text);
  ~SharedUString();

  // Never writes into the current buffer, which other holders may be reading.
  void Append(UTF8Ref text);
  void Append(char unit);
  // Lets go of the text: the sole holder frees the buffer and keeps its group;
  // a holder that shares it leaves the group for a new one of its own.
  void Clear();

  const char* Begin() const noexcept { return AutoUString::Begin(); }
  const char* End() const noexcept { return AutoUString::End(); }
  using AutoUString::Capacity;
  using AutoUString::Empty;
  using AutoUString::IsInline;
  using AutoUString::Length;
  using AutoUString::Ref;
  using AutoUString::ToStdString;
  using AutoUString::View;
  operator UTF8Ref() const noexcept { return Ref(); }

  friend bool operator==(const SharedUString& a, const SharedUString& b) noexcept { return a.Ref() == b.Ref(); }
  friend bool operator<(const SharedUString& a, const SharedUString& b) noexcept { return a.Ref() < b.Ref(); }

private:
  // Drops this holder's share of the buffer, freeing it when no other holder
  // is left. The string is empty and the count released afterwards.
  void LetGo() noexcept;

  LockedRefCount count_;
};
