#include "Shared/Portable/Net/URLPathIterator.h"

#include "Shared/Portable/Net/URLComparison.h"

#include <algorithm>

namespace {

UTF8Ref WithoutLeadingSlash(UTF8Ref path) noexcept {
  const char* begin = path.begin;
  const char* end = path.begin + path.Length();
  if (begin != end && *begin == '/') ++begin;
  return UTF8Ref(begin, end);
}

}  // namespace

bool URLPathComponent::Equals(const URLPathComponent& other) const noexcept {
  return URLEncodedTextsEqual(Name().AsData(), other.Name().AsData()) && Parameters() == other.Parameters();
}

URLPathComponent SplitURLPathSegment(UTF8Ref segment) noexcept {
  const char* end = segment.begin + segment.Length();
  const char* split = std::find_if(segment.begin, end, [](char c) { return c == ';' || c == '?'; });
  return URLPathComponent{segment.begin, split, split, end};
}

URLPathIterator::URLPathIterator(UTF8Ref path) noexcept {
  const UTF8Ref rest = WithoutLeadingSlash(path);
  begin_ = rest.begin;
  end_ = rest.begin + rest.Length();
  if (begin_ != end_) TakeSegmentAt(begin_);
}

URLPathIterator URLPathIterator::FromEnd(UTF8Ref path) noexcept {
  URLPathIterator it;
  const UTF8Ref rest = WithoutLeadingSlash(path);
  it.begin_ = rest.begin;
  it.end_ = rest.begin + rest.Length();
  if (it.begin_ == it.end_) return it;
  const auto lastSlash = std::find(std::make_reverse_iterator(it.end_), std::make_reverse_iterator(it.begin_), '/');
  it.TakeSegmentAt(lastSlash.base());
  return it;
}

void URLPathIterator::TakeSegmentAt(const char* begin) noexcept {
  current_ = SplitURLPathSegment(UTF8Ref(begin, std::find(begin, end_, '/')));
  atEnd_ = false;
}

void URLPathIterator::Next() noexcept {
  if (atEnd_) return;
  if (current_.end == end_) {
    atEnd_ = true;
    return;
  }
  TakeSegmentAt(current_.end + 1);
}

bool URLPathIterator::Equals(const URLPathIterator& other) const noexcept {
  if (atEnd_ || other.atEnd_) return atEnd_ && other.atEnd_;
  return current_.begin == other.current_.begin;
}

URLPathComponent GetFirstURLPathComponent(UTF8Ref path) { return GetURLPathComponent(0, path); }

URLPathComponent GetLastURLPathComponent(UTF8Ref path) {
  const URLPathIterator it = URLPathIterator::FromEnd(path);
  if (it.AtEnd()) throw NoSuchURLPathComponent();
  return it.Current();
}

URLPathComponent GetURLPathComponent(std::size_t index, UTF8Ref path) {
  URLPathIterator it(path);
  for (; index > 0 && !it.AtEnd(); --index) it.Next();
  if (it.AtEnd()) throw NoSuchURLPathComponent();
  return it.Current();
}

bool HasURLPathComponent(std::size_t index, UTF8Ref path) noexcept {
  URLPathIterator it(path);
  for (; index > 0 && !it.AtEnd(); --index) it.Next();
  return !it.AtEnd();
}
