#include "Shared/Portable/Net/URLInfo.h"

#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <algorithm>

namespace {

bool AllAscii(const char* begin, const char* end) noexcept {
  return std::none_of(begin, end, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

AutoUString<UTF8> MakeURLText(ConstData bytes) {
  const UTF8Ref text = UTF8Ref::FromData(bytes);
  if (!AllAscii(text.begin, text.begin + text.Length())) throw URLNonAscii();
  return AutoUString<UTF8>(text);
}

URLInfo::URLInfo(UTF8Ref text) noexcept : begin_(text.begin), end_(text.begin + text.Length()) { Parse(); }

URLInfo::URLInfo(UTF8Ref text, CheckAscii) : begin_(text.begin), end_(text.begin + text.Length()) {
  if (!AllAscii(begin_, end_)) throw URLInfoNonAscii();
  Parse();
}

void URLInfo::Parse() noexcept {
  const char* bracketOpen = nullptr;
  const char* bracketClose = nullptr;
  bool sawSlash = false;
  for (const char* p = begin_; p != end_; ++p) {
    switch (*p) {
      case '#':
        fragmentMark_ = p;
        return;
      case '/':
        if (queryMark_ != nullptr) break;
        if (p == begin_ || (schemeColon_ != nullptr && p == schemeColon_ + 1)) {
          pathStart_ = p;
        } else if (authorityStart_ == nullptr) {
          // "//" opens the authority only right where a path could start.
          if (pathStart_ != nullptr && pathStart_ == p - 1) {
            authorityStart_ = pathStart_;
            pathStart_ = nullptr;
          }
        } else if (pathStart_ == nullptr) {
          pathStart_ = p;
        }
        sawSlash = true;
        break;
      case ':':
        if (pathStart_ != nullptr || queryMark_ != nullptr) break;
        if (authorityStart_ == nullptr) {
          // A colon after a "/" belongs to a relative path, never to a scheme.
          if (schemeColon_ == nullptr && !sawSlash) schemeColon_ = p;
        } else if (bracketOpen == nullptr || bracketClose != nullptr) {
          portColon_ = p;
        }
        break;
      case '?':
        if (queryMark_ == nullptr && !IsOpaque()) queryMark_ = p;
        break;
      case '@':
        if (authorityStart_ != nullptr && pathStart_ == nullptr && queryMark_ == nullptr) {
          atSign_ = p;
          portColon_ = nullptr;  // a colon in the user information is no port
        }
        break;
      case '[':
        if (authorityStart_ != nullptr && pathStart_ == nullptr && bracketOpen == nullptr) bracketOpen = p;
        break;
      case ']':
        if (bracketOpen != nullptr) bracketClose = p;
        break;
      default:
        break;
    }
  }
}

const char* URLInfo::AuthorityEnd() const noexcept {
  if (pathStart_ != nullptr) return pathStart_;
  return PathEnd();
}

const char* URLInfo::PathEnd() const noexcept {
  if (queryMark_ != nullptr) return queryMark_;
  return QueryEnd();
}

const char* URLInfo::QueryEnd() const noexcept { return fragmentMark_ != nullptr ? fragmentMark_ : end_; }

bool URLInfo::HasPort() const noexcept { return portColon_ != nullptr && portColon_ + 1 != AuthorityEnd(); }

UTF8Ref URLInfo::PathRange() const noexcept {
  if (pathStart_ != nullptr) return UTF8Ref(pathStart_, PathEnd());
  if (authorityStart_ != nullptr) return UTF8Ref();
  const char* start = schemeColon_ != nullptr ? schemeColon_ + 1 : begin_;
  const char* end = PathEnd();
  return start < end ? UTF8Ref(start, end) : UTF8Ref();
}

bool URLInfo::HasPath() const noexcept { return PathRange().begin != nullptr; }

UTF8Ref URLInfo::GetScheme() const {
  if (schemeColon_ == nullptr) throw NoSchemeError();
  return UTF8Ref(begin_, schemeColon_);
}

UTF8Ref URLInfo::GetSchemeSpecificPart() const {
  if (schemeColon_ == nullptr) throw NoSchemeError();
  return UTF8Ref(schemeColon_ + 1, QueryEnd());
}

UTF8Ref URLInfo::GetAuthority() const {
  if (authorityStart_ == nullptr) throw NoAuthorityError();
  return UTF8Ref(authorityStart_ + 2, AuthorityEnd());
}

UTF8Ref URLInfo::GetUserInfo() const {
  if (atSign_ == nullptr) throw NoUserInfoError();
  return UTF8Ref(authorityStart_ + 2, atSign_);
}

UTF8Ref URLInfo::GetHost() const {
  if (authorityStart_ == nullptr) throw NoHostError();
  return UTF8Ref(atSign_ != nullptr ? atSign_ + 1 : authorityStart_ + 2,
                 portColon_ != nullptr ? portColon_ : AuthorityEnd());
}

std::uint32_t URLInfo::GetPort() const {
  if (!HasPort()) throw NoPortError();
  std::uint32_t port = 0;
  if (TryParseUnsigned32(UTF8Ref(portColon_ + 1, AuthorityEnd()), port) != ParseStatus::Parsed)
    throw InvalidPortNumber();
  return port;
}

UTF8Ref URLInfo::GetPath() const {
  const UTF8Ref path = PathRange();
  if (path.begin == nullptr) throw NoPathError();
  return path;
}

UTF8Ref URLInfo::GetQuery() const {
  if (queryMark_ == nullptr) throw NoQueryError();
  return UTF8Ref(queryMark_ + 1, QueryEnd());
}

UTF8Ref URLInfo::GetFragment() const {
  if (fragmentMark_ == nullptr) throw NoFragmentError();
  return UTF8Ref(fragmentMark_ + 1, end_);
}
