#include "Shared/Portable/Net/URLComparison.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Net/URLDecoder.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Net/URLPathIterator.h"

#include <algorithm>

namespace {

// Yields the bytes of an encoded text with its well-formed escapes decoded.
class DecodedBytes {
public:
  explicit DecodedBytes(ConstData text) noexcept : p_(text.begin), end_(text.begin + text.Length()) {}
  bool AtEnd() const noexcept { return p_ == end_; }
  std::uint8_t Next() noexcept {
    if (*p_ == '%' && end_ - p_ >= 3 && HexDigitSet().Contains(p_[1]) && HexDigitSet().Contains(p_[2])) {
      const auto byte = static_cast<std::uint8_t>(HexDigitValue(p_[1]) << 4 | HexDigitValue(p_[2]));
      p_ += 3;
      return byte;
    }
    return *p_++;
  }

private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

int CompareFlags(bool a, bool b) noexcept { return static_cast<int>(a) - static_cast<int>(b); }

int CompareEncoded(UTF8Ref a, UTF8Ref b) noexcept { return CompareURLEncodedTexts(a.AsData(), b.AsData()); }

int ComparePaths(UTF8Ref a, UTF8Ref b) noexcept {
  if (a == b) return 0;
  const bool aRooted = !a.Empty() && *a.begin == '/';
  const bool bRooted = !b.Empty() && *b.begin == '/';
  if (int c = CompareFlags(aRooted, bRooted)) return c;
  URLPathIterator i(a);
  URLPathIterator j(b);
  for (; !i.AtEnd() && !j.AtEnd(); i.Next(), j.Next()) {
    if (int c = CompareEncoded(i.Current().Name(), j.Current().Name())) return c;
    if (int c = ConstData::Compare(i.Current().Parameters().AsData(), j.Current().Parameters().AsData())) return c;
  }
  return CompareFlags(!i.AtEnd(), !j.AtEnd());
}

}  // namespace

int CompareURLEncodedTexts(ConstData a, ConstData b) noexcept {
  DecodedBytes x(a);
  DecodedBytes y(b);
  while (!x.AtEnd() && !y.AtEnd()) {
    const std::uint8_t u = x.Next();
    const std::uint8_t v = y.Next();
    if (u != v) return u < v ? -1 : 1;
  }
  return CompareFlags(!x.AtEnd(), !y.AtEnd());
}

bool URLEncodedTextsEqual(ConstData a, ConstData b) noexcept { return CompareURLEncodedTexts(a, b) == 0; }

int URLInfo::Compare(const URLInfo& other) const noexcept {
  const URLInfo& b = other;
  if (int c = CompareFlags(HasScheme(), b.HasScheme())) return c;
  if (HasScheme()) {
    if (int c = ConstData::Compare(GetScheme().AsData(), b.GetScheme().AsData())) return c;
  }
  if (int c = CompareFlags(IsOpaque(), b.IsOpaque())) return c;
  // Opaque URLs are one scheme-specific part; their fragments do not count.
  if (IsOpaque()) return CompareEncoded(GetSchemeSpecificPart(), b.GetSchemeSpecificPart());
  if (int c = CompareFlags(HasAuthority(), b.HasAuthority())) return c;
  if (HasAuthority()) {
    if (int c = CompareEncoded(GetAuthority(), b.GetAuthority())) return c;
  }
  if (int c = CompareFlags(HasPath(), b.HasPath())) return c;
  if (HasPath()) {
    if (int c = ComparePaths(PathRange(), b.PathRange())) return c;
  }
  if (int c = CompareFlags(HasQuery(), b.HasQuery())) return c;
  if (HasQuery()) {
    if (int c = CompareEncoded(GetQuery(), b.GetQuery())) return c;
  }
  if (int c = CompareFlags(HasFragment(), b.HasFragment())) return c;
  return HasFragment() ? CompareEncoded(GetFragment(), b.GetFragment()) : 0;
}

bool URLInfo::Equivalent(const URLInfo& other) const noexcept { return Compare(other) == 0; }

bool URLTextsEquivalent(UTF8Ref a, UTF8Ref b) noexcept { return a == b || URLInfo(a).Equivalent(URLInfo(b)); }

bool URLTextLess(UTF8Ref a, UTF8Ref b) noexcept { return !(a == b) && URLInfo(a).Compare(URLInfo(b)) < 0; }

bool URLLastSegmentEquals(UTF8Ref url, UTF8Ref name) {
  const char* end = url.begin + url.Length();
  const auto lastSlash = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(url.begin), '/');
  return URLDecodeText(UTF8Ref(lastSlash.base(), end).AsData()).Ref() == name;
}
