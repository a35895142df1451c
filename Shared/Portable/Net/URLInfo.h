// A parse view over a URL text: where the delimiters of the generic syntax
// stand, found in one pass, and the parts as ranges into the text. It copies
// and allocates nothing, so the text must outlive it. The parse accepts any
// bytes; asking for a part the URL lacks raises that part's error.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

// A byte of 0x80 or above in bytes that were to become a URL text.
class URLNonAscii : public DebuggableException {};
// A byte of 0x80 or above in a text given to the checking URLInfo constructor.
class URLInfoNonAscii : public DebuggableException {};

// Asking a URLInfo for a part it does not have.
class InvalidURLInfoUse : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};
class NoSchemeError : public InvalidURLInfoUse {
public:
  NoSchemeError() : InvalidURLInfoUse("URLInfo: Attempt to use missing Scheme.") {}
};
class NoAuthorityError : public InvalidURLInfoUse {
public:
  NoAuthorityError() : InvalidURLInfoUse("URLInfo: Attempt to use missing Authority.") {}
};
class NoUserInfoError : public InvalidURLInfoUse {
public:
  NoUserInfoError() : InvalidURLInfoUse("URLInfo: Attempt to use missing UserInfo.") {}
};
class NoHostError : public InvalidURLInfoUse {
public:
  NoHostError() : InvalidURLInfoUse("URLInfo: Attempt to use missing Host.") {}
};
class NoPortError : public InvalidURLInfoUse {
public:
  NoPortError() : InvalidURLInfoUse("URLInfo: Attempt to use missing Port.") {}
};
// The port text is not all digits or exceeds 32 bits.
class InvalidPortNumber : public InvalidURLInfoUse {
public:
  InvalidPortNumber() : InvalidURLInfoUse("URLInfo: Invalid port number.") {}
};
class NoPathError : public InvalidURLInfoUse {
public:
  NoPathError() : InvalidURLInfoUse("URLInfo: Attempt to use missing Path.") {}
};
class NoQueryError : public InvalidURLInfoUse {
public:
  NoQueryError() : InvalidURLInfoUse("URLInfo: Attempt to use missing Query.") {}
};
class NoFragmentError : public InvalidURLInfoUse {
public:
  NoFragmentError() : InvalidURLInfoUse("URLInfo: Attempt to use missing Fragment.") {}
};

// A URL text made of outside bytes; all of them are checked before any is copied.
AutoUString<UTF8> MakeURLText(ConstData bytes);

class URLInfo {
public:
  // Selects the constructor that refuses non-ASCII bytes.
  struct CheckAscii {};

  // Parses without looking at byte values.
  explicit URLInfo(UTF8Ref text) noexcept;
  // Checks every byte first (URLInfoNonAscii), then parses.
  URLInfo(UTF8Ref text, CheckAscii);

  UTF8Ref Text() const noexcept { return UTF8Ref(begin_, end_); }

  bool HasScheme() const noexcept { return schemeColon_ != nullptr; }
  bool HasAuthority() const noexcept { return authorityStart_ != nullptr; }
  bool HasUserInfo() const noexcept { return atSign_ != nullptr; }
  // A port colon with at least one byte after it inside the authority.
  bool HasPort() const noexcept;
  bool HasPath() const noexcept;
  // An explicit path: one that begins with "/" after the scheme or authority.
  bool HasPathStart() const noexcept { return pathStart_ != nullptr; }
  bool HasQuery() const noexcept { return queryMark_ != nullptr; }
  bool HasFragment() const noexcept { return fragmentMark_ != nullptr; }
  // A scheme with neither authority nor explicit path ("mailto:a?b"): its "?"
  // opens no query.
  bool IsOpaque() const noexcept {
    return schemeColon_ != nullptr && authorityStart_ == nullptr && pathStart_ == nullptr;
  }

  UTF8Ref GetScheme() const;
  // From after the scheme's colon to the fragment mark or the end.
  UTF8Ref GetSchemeSpecificPart() const;
  // User information, host and port together.
  UTF8Ref GetAuthority() const;
  UTF8Ref GetUserInfo() const;
  // An IPv6 literal keeps its brackets.
  UTF8Ref GetHost() const;
  // Any decimal value up to 4294967295; no default is known for any scheme.
  std::uint32_t GetPort() const;
  UTF8Ref GetPath() const;
  UTF8Ref GetQuery() const;
  UTF8Ref GetFragment() const;

  // The same resource: components compared with escapes decoded, except
  // path segment parameters, which must be identical; no case is folded
  // and no default port supplied.
  bool Equivalent(const URLInfo& other) const noexcept;
  // A three-way comparison whose zero is Equivalent: the ordering of URL
  // texts used as keys.
  int Compare(const URLInfo& other) const noexcept;

  // The reference resolved against a base (this URL is the reference).
  AutoUString<UTF8> Resolve(const URLInfo& base) const;
  // A name taken as one path segment, resolved against this URL as base.
  AutoUString<UTF8> ResolveSegment(UTF8Ref name) const;

private:
  void Parse() noexcept;
  const char* AuthorityEnd() const noexcept;
  const char* PathEnd() const noexcept;
  const char* QueryEnd() const noexcept;
  // The path range when the URL has one, else an empty range with null begin.
  UTF8Ref PathRange() const noexcept;

  const char* begin_;
  const char* end_;
  const char* schemeColon_ = nullptr;
  const char* authorityStart_ = nullptr;  // the first "/" of "//"
  const char* atSign_ = nullptr;
  const char* portColon_ = nullptr;
  const char* pathStart_ = nullptr;
  const char* queryMark_ = nullptr;
  const char* fragmentMark_ = nullptr;
};
