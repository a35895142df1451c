#include "Shared/Portable/Formatting/FormatStringScanner.h"

#include <algorithm>

FormatStringScanner::FormatStringScanner(UTF8Ref format) noexcept
    : end_(format.begin + format.Length()), position_(format.begin), next_(format.begin) {}

bool FormatStringScanner::Next() {
  position_ = next_;
  if (position_ == end_) {
    piece_ = FormatPiece{};
    return false;
  }
  if (*position_ == '{') {
    const char* close = std::find(position_ + 1, end_, '}');
    if (close == end_) throw BadFormatStringError();
    piece_ = FormatPiece{true, UTF8Ref(position_ + 1, close)};
    next_ = close + 1;
  } else {
    next_ = std::find(position_, end_, '{');
    piece_ = FormatPiece{false, UTF8Ref(position_, next_)};
  }
  return true;
}
