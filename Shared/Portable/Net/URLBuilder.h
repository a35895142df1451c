// A URL taken apart into eight optional components (scheme, opaque part, user
// information, host, port, path, query, fragment), each set or cleared on its
// own and composed back by GetURL, which normalises: a path under a host
// loses its dot segments, an empty query is dropped, and a relative path whose
// first segment holds ":" has it escaped so it cannot read as a scheme.
// Paths and queries are stored as given: encode them first (the sub-builders do).
#pragma once

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <optional>

class URLInfo;
class URLBuilder;
struct URLPathComponent;

// SetPath with a byte of 0x80 or above; the builder is unchanged.
class URLPathNonAscii : public DebuggableException {};
// SetAuthority with such a byte in the user information.
class URLEncodedDataNonAscii : public DebuggableException {};

// The path with its "." and ".." segments applied: a ".." removes the segment
// before it and never climbs above the start.
AutoUString<UTF8> RemoveDotSegments(UTF8Ref path);

// Builds a query of name=value pairs joined by "&".
class URLQueryBuilder {
public:
  // Free-standing, starting empty.
  URLQueryBuilder();
  URLQueryBuilder(URLBuilder& owner, UTF8Ref initial);

  // Appends "name=value" (after "&" unless the text is empty), both as given:
  // encode them with Encode first.
  void AddParameter(UTF8Ref name, UTF8Ref value);
  // Form encoding for a query name or value: "&", "+", ";", "=", "?" and
  // every byte outside the query set escaped, then spaces written as "+".
  AutoUString<UTF8> Encode(UTF8Ref text) const;
  void Clear() noexcept { text_.Clear(); }
  const AutoUString<UTF8>& Text() const noexcept { return text_; }
  // Stores the text as the owner's query (present even when empty) and
  // returns the owner.
  URLBuilder& Finish();

private:
  AutoUString<UTF8> text_;
  CharacterClass valueSet_;
  URLBuilder* owner_ = nullptr;
};

// Builds an encoded path segment by segment. The text it builds never begins
// with "/" (GetURL adds it under a host); empty segments in the middle
// collapse, a trailing empty one leaves a trailing "/".
class URLPathBuilder {
public:
  // Free-standing, starting empty.
  URLPathBuilder() = default;
  URLPathBuilder(URLBuilder& owner, UTF8Ref initial);

  // A raw segment, escaped for a path segment ("/", "?", "#", spaces and
  // non-ASCII bytes; existing escapes pass).
  void AppendComponent(UTF8Ref segment);
  // An encoded path, appended unchanged but for its leading "/".
  void AppendPath(UTF8Ref path);
  void Clear() noexcept { text_.Clear(); }
  const AutoUString<UTF8>& Text() const noexcept { return text_; }
  // Stores the text as the owner's path and returns the owner.
  URLBuilder& Result();

private:
  // "/" unless the text is empty or already ends with one.
  void Separate();

  AutoUString<UTF8> text_;
  URLBuilder* owner_ = nullptr;
};

class URLBuilder {
public:
  URLBuilder() = default;
  // The components of a parsed URL text; a port text that is no number
  // raises InvalidPortNumber.
  explicit URLBuilder(UTF8Ref url);
  explicit URLBuilder(const URLInfo& url);

  void SetScheme(UTF8Ref scheme);
  // Everything between an opaque URL's ":" and "#"; while present, the
  // authority, path and query are not written.
  void SetOpaquePart(UTF8Ref part);
  void SetUserInfo(UTF8Ref userInfo);
  // A text with ":" that does not begin with "[" is stored in brackets.
  void SetHost(UTF8Ref host);
  void SetPort(std::uint32_t port);
  // An encoded path, stored unchanged.
  void SetPathText(UTF8Ref path);
  // Refuses a byte of 0x80 or above (URLPathNonAscii) before storing.
  void SetPath(const char* path);
  void SetQueryText(UTF8Ref query);
  void SetFragment(UTF8Ref fragment);
  // "[userinfo@]host[:port]": replaces all three; a bracketed IPv6 host keeps
  // its colons; a port text that is no 32-bit number leaves no port.
  void SetAuthority(UTF8Ref authority);

  void ClearPath() noexcept { path_.reset(); }
  void ClearQuery() noexcept { query_.reset(); }
  void ClearFragment() noexcept { fragment_.reset(); }
  void Clear() noexcept;

  // Sub-builders starting from the current path or query; the builder changes
  // only when their Result or Finish is called.
  URLPathBuilder GetPathBuilder();
  URLQueryBuilder GetQueryBuilder();

  // Rebuilds the path with the replacement (a raw segment) in place of every
  // segment equal to the target; the others are kept, name and parameters.
  void ReplacePathComponent(const URLPathComponent& target, UTF8Ref replacement);

  AutoUString<UTF8> GetURL() const;

  const std::optional<AutoUString<UTF8>>& Scheme() const noexcept { return scheme_; }
  const std::optional<AutoUString<UTF8>>& OpaquePart() const noexcept { return opaquePart_; }
  const std::optional<AutoUString<UTF8>>& UserInfo() const noexcept { return userInfo_; }
  const std::optional<AutoUString<UTF8>>& Host() const noexcept { return host_; }
  const std::optional<std::uint32_t>& Port() const noexcept { return port_; }
  const std::optional<AutoUString<UTF8>>& Path() const noexcept { return path_; }
  const std::optional<AutoUString<UTF8>>& Query() const noexcept { return query_; }
  const std::optional<AutoUString<UTF8>>& Fragment() const noexcept { return fragment_; }

private:
  std::optional<AutoUString<UTF8>> scheme_;
  std::optional<AutoUString<UTF8>> opaquePart_;
  std::optional<AutoUString<UTF8>> userInfo_;
  std::optional<AutoUString<UTF8>> host_;
  std::optional<std::uint32_t> port_;
  std::optional<AutoUString<UTF8>> path_;
  std::optional<AutoUString<UTF8>> query_;
  std::optional<AutoUString<UTF8>> fragment_;
};
