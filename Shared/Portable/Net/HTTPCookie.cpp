#include "Shared/Portable/Net/HTTPCookie.h"

#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/TimeZone.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Text/TextExceptions.h"

#include <limits>

namespace {

// Bytes that would end a name, value or attribute early, or that no header
// may carry.
bool EndsAttribute(unsigned char c) noexcept { return c < 0x20 || c == 0x7F || c == ';'; }

void CheckCookieText(UTF8Ref text, UTF8Ref alsoRefused) {
  for (const char* p = text.begin; p < text.end; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (EndsAttribute(c) || alsoRefused.View().find(*p) != std::string_view::npos) throw InvalidCookieText();
  }
}

void AppendAttribute(AutoUString<UTF8>& text, UTF8Ref name, UTF8Ref value) {
  if (value.Empty()) return;
  CheckCookieText(value, "");
  text.Append(name);
  text.Append('=');
  text.Append(value);
  text.Append(';');
}

void AppendFlag(AutoUString<UTF8>& text, UTF8Ref name, bool set) {
  if (!set) return;
  text.Append(name);
  text.Append(';');
}

// "Expires" of a max-age; nothing when the instant is beyond what the date
// form can write.
void AppendExpires(AutoUString<UTF8>& text, std::int64_t nowMicroseconds, std::int64_t maxAge) {
  constexpr std::int64_t longest = std::numeric_limits<std::int64_t>::max();
  if (maxAge > (longest - nowMicroseconds) / 1'000'000) return;
  const std::int64_t expires = nowMicroseconds + maxAge * 1'000'000;
  try {
    AppendAttribute(text, "Expires", FormatDateTimeMicroseconds(expires, TimeZone(0)).Ref());
  } catch (const DataOverflow&) {
  } catch (const ConstDataCapacityExceeded&) {
  }
}

UTF8Ref Unquoted(UTF8Ref value) noexcept {
  if (value.Length() >= 2 && *value.begin == '"' && value.end[-1] == '"') return UTF8Ref(value.begin + 1, value.end - 1);
  return value;
}

}  // namespace

AutoUString<UTF8> FormatSetCookie(const HTTPCookie& cookie, std::int64_t nowMicroseconds) {
  CheckCookieText(cookie.Name(), "=\" \t,\\");
  CheckCookieText(cookie.Value(), "\"\\");
  AutoUString<UTF8> text;
  text.Append(cookie.Name());
  if (cookie.Value().Empty()) {
    text.Append("=;");
  } else {
    text.Append("=\"");
    text.Append(cookie.Value());
    text.Append("\";");
  }
  AppendAttribute(text, "Path", cookie.Path());
  AppendAttribute(text, "Domain", cookie.Domain());
  AppendAttribute(text, "Comment", cookie.Comment());
  AppendFlag(text, "Secure", cookie.Secure());
  AppendFlag(text, "HttpOnly", cookie.HttpOnly());
  if (cookie.Version() != -1)
    AppendAttribute(text, "Version", FormatDecimalU64(static_cast<std::uint64_t>(cookie.Version()), 1).Ref());
  if (cookie.MaxAge() != -1) {
    // Any other negative age expires the cookie at once.
    const std::int64_t maxAge = cookie.MaxAge() < 0 ? 0 : cookie.MaxAge();
    AppendAttribute(text, "Max-Age", FormatDecimalU64(static_cast<std::uint64_t>(maxAge), 1).Ref());
    AppendExpires(text, nowMicroseconds, maxAge);
  }
  return text;
}

void AddSetCookieHeader(HTTPHeaderMap& headers, const HTTPCookie& cookie) {
  if (cookie.Name().Empty()) return;
  headers.Add("Set-Cookie", FormatSetCookie(cookie, GetCurrentUniversalTime()).Ref());
}

std::vector<HTTPCookie> GetRequestCookies(const HTTPHeaderMap& requestHeaders) {
  std::vector<HTTPCookie> cookies;
  for (UTF8Ref pair : SplitText(requestHeaders.FindFirst("Cookie"), ";", true, false)) {
    const char* equals = pair.begin;
    while (equals < pair.end && *equals != '=') ++equals;
    if (equals == pair.end) {
      cookies.emplace_back(pair);
      continue;
    }
    cookies.emplace_back(TrimWhitespace(UTF8Ref(pair.begin, equals)),
                         Unquoted(TrimWhitespace(UTF8Ref(equals + 1, pair.end))));
  }
  return cookies;
}
