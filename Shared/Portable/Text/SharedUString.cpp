#include "Shared/Portable/Text/SharedUString.h"

#include <utility>

// Invariant: a heap buffer held here is always marked borrowed, because the
// group's count, not any one string, decides when it is freed.

SharedUString::SharedUString(AutoUString<UTF8> text) noexcept {
  MoveAssign(text);
  MarkBorrowed();
}

SharedUString::SharedUString(const SharedUString& other) noexcept : AutoUString(), count_(other.count_) {
  BorrowFrom(other);
}

SharedUString& SharedUString::operator=(const SharedUString& other) {
  if (this == &other) return *this;
  LetGo();
  BorrowFrom(other);
  count_.Assign(other.count_);
  return *this;
}

SharedUString& SharedUString::operator=(AutoUString<UTF8> text) {
  Clear();
  MoveAssign(text);
  MarkBorrowed();
  return *this;
}

SharedUString::~SharedUString() { LetGo(); }

void SharedUString::Append(UTF8Ref text) {
  const std::size_t n = text.Length();
  if (n == 0) return;
  AutoUString<UTF8> result;
  result.Reset(0, GrownCapacity(Length() + n, Length()));
  result.Append(Ref());
  result.Append(text);
  *this = std::move(result);
}

void SharedUString::Append(char unit) { Append(UTF8Ref(&unit, &unit + 1)); }

void SharedUString::Clear() {
  // Only this holder could share a unique count, so the answer cannot change
  // before the buffer is freed.
  if (count_.IsUnique()) {
    FreeBorrowed();
    return;
  }
  LockedRefCount fresh;
  LetGo();
  count_ = std::move(fresh);
}

void SharedUString::LetGo() noexcept {
  if (count_.Release())
    FreeBorrowed();
  else
    Forget();
}
