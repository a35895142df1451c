// A cookie as the server sets it ("Set-Cookie") and as browsers send it back
// ("Cookie"). The value is written in double quotes without escaping, so a
// text that would break out of its attribute (a quote, ";", a control byte)
// is refused with InvalidCookieText rather than written.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <vector>

class HTTPHeaderMap;

// A cookie's name, value or attribute holds a byte that would end it early.
class InvalidCookieText : public DebuggableException {};

class HTTPCookie {
public:
  HTTPCookie() = default;
  explicit HTTPCookie(UTF8Ref name) : name_(name) {}
  HTTPCookie(UTF8Ref name, UTF8Ref value) : name_(name), value_(value) {}

  void SetValue(UTF8Ref value) { value_.Assign(value); }
  void SetPath(UTF8Ref path) { path_.Assign(path); }
  void SetDomain(UTF8Ref domain) { domain_.Assign(domain); }
  void SetComment(UTF8Ref comment) { comment_.Assign(comment); }
  void SetVersion(std::int64_t version) noexcept { version_ = version; }
  // Seconds; -1 leaves Max-Age and Expires out.
  void SetMaxAge(std::int64_t seconds) noexcept { maxAge_ = seconds; }
  void SetSecure(bool secure) noexcept { secure_ = secure; }
  void SetHttpOnly(bool httpOnly) noexcept { httpOnly_ = httpOnly; }

  UTF8Ref Name() const noexcept { return name_.Ref(); }
  UTF8Ref Value() const noexcept { return value_.Ref(); }
  UTF8Ref Path() const noexcept { return path_.Ref(); }
  UTF8Ref Domain() const noexcept { return domain_.Ref(); }
  UTF8Ref Comment() const noexcept { return comment_.Ref(); }
  std::int64_t Version() const noexcept { return version_; }
  std::int64_t MaxAge() const noexcept { return maxAge_; }
  bool Secure() const noexcept { return secure_; }
  bool HttpOnly() const noexcept { return httpOnly_; }

private:
  AutoUString<UTF8> name_;
  AutoUString<UTF8> value_;
  AutoUString<UTF8> path_;
  AutoUString<UTF8> domain_;
  AutoUString<UTF8> comment_;
  std::int64_t version_ = -1;
  std::int64_t maxAge_ = -1;
  bool secure_ = false;
  bool httpOnly_ = false;
};

// Adds one "Set-Cookie" value, each piece ended by ";" without spaces:
// 'S="v";Path=/;Secure;HttpOnly;'. With a max-age, "Max-Age" and an
// "Expires" time that many seconds from now follow. A cookie without a name
// adds nothing.
void AddSetCookieHeader(HTTPHeaderMap& headers, const HTTPCookie& cookie);
// The Set-Cookie text of a cookie whose expiry, if it has a max-age, counts
// from `nowMicroseconds` (universal time).
AutoUString<UTF8> FormatSetCookie(const HTTPCookie& cookie, std::int64_t nowMicroseconds);

// The cookies of a request's first "Cookie" value, in order: pairs split at
// ";", each at its first "=", names and values trimmed of blanks and a value's
// enclosing double quotes removed. Empty pieces are skipped; a piece without
// "=" is a cookie with that name and no value. No header: no cookies.
std::vector<HTTPCookie> GetRequestCookies(const HTTPHeaderMap& requestHeaders);
