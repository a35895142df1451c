// The "/"-separated segments of a URL path, each split into its name and its
// parameters (from the first ";" or "?" on, the ";" included). One leading "/"
// is skipped first, so "/" and the empty path have no segments while "a/" has
// two, "a" and an empty one.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>

// A segment index beyond the last segment, or a path without segments.
class NoSuchURLPathComponent : public DebuggableException {};

struct URLPathComponent {
  const char* begin = nullptr;
  const char* nameEnd = nullptr;
  const char* parametersBegin = nullptr;  // equal to nameEnd
  const char* end = nullptr;

  UTF8Ref Name() const noexcept { return UTF8Ref(begin, nameEnd); }
  UTF8Ref Parameters() const noexcept { return UTF8Ref(parametersBegin, end); }
  UTF8Ref Segment() const noexcept { return UTF8Ref(begin, end); }

  // Names equal with escapes decoded, parameters byte for byte.
  bool Equals(const URLPathComponent& other) const noexcept;
};

URLPathComponent SplitURLPathSegment(UTF8Ref segment) noexcept;

class URLPathIterator {
public:
  // On the first segment, or at the end when there is none.
  explicit URLPathIterator(UTF8Ref path) noexcept;
  // On the segment after the last "/", or at the end when there is none.
  static URLPathIterator FromEnd(UTF8Ref path) noexcept;

  void Next() noexcept;
  bool AtEnd() const noexcept { return atEnd_; }
  const URLPathComponent& Current() const noexcept { return current_; }
  // Both at the end, or both on the same segment.
  bool Equals(const URLPathIterator& other) const noexcept;

private:
  URLPathIterator() noexcept = default;
  void TakeSegmentAt(const char* begin) noexcept;

  const char* begin_ = nullptr;  // the path after its leading "/"
  const char* end_ = nullptr;
  URLPathComponent current_;
  bool atEnd_ = true;
};

URLPathComponent GetFirstURLPathComponent(UTF8Ref path);
URLPathComponent GetLastURLPathComponent(UTF8Ref path);
// Counts from 0.
URLPathComponent GetURLPathComponent(std::size_t index, UTF8Ref path);
bool HasURLPathComponent(std::size_t index, UTF8Ref path) noexcept;
