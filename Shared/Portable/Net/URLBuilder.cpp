#include "Shared/Portable/Net/URLBuilder.h"

#include "Shared/Portable/Net/URLCharacterSets.h"
#include "Shared/Portable/Net/URLEncoder.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Net/URLPathIterator.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

bool AllAscii(std::string_view text) noexcept {
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Drops the output's last segment: one trailing "/" first, then everything
// from the last remaining "/" on ("/a/" loses the whole "/a").
void RemoveLastSegment(std::string& output) {
  if (output.empty()) return;
  if (output.back() == '/') output.pop_back();
  const auto slash = output.rfind('/');
  output.erase(slash == std::string::npos ? 0 : slash);
}

}  // namespace

AutoUString<UTF8> RemoveDotSegments(UTF8Ref path) {
  static constexpr std::string_view root = "/";
  std::string_view input = path.View();
  std::string output;
  output.reserve(input.size());
  while (!input.empty()) {
    if (input.starts_with("../")) {
      input.remove_prefix(3);
    } else if (input.starts_with("./")) {
      input.remove_prefix(2);
    } else if (input.starts_with("/./")) {
      input.remove_prefix(2);
    } else if (input == "/.") {
      input = root;
    } else if (input.starts_with("/../")) {
      input.remove_prefix(3);
      RemoveLastSegment(output);
    } else if (input == "/..") {
      input = root;
      RemoveLastSegment(output);
    } else if (input == "." || input == "..") {
      input = {};
    } else {
      const auto next = input.find('/', input.front() == '/' ? 1 : 0);
      const auto length = next == std::string_view::npos ? input.size() : next;
      output.append(input.substr(0, length));
      input.remove_prefix(length);
    }
  }
  return AutoUString<UTF8>(UTF8Ref(output));
}

URLQueryBuilder::URLQueryBuilder() : valueSet_(URLQueryValueSet()) {}

URLQueryBuilder::URLQueryBuilder(URLBuilder& owner, UTF8Ref initial)
    : text_(initial), valueSet_(URLQueryValueSet()), owner_(&owner) {}

void URLQueryBuilder::AddParameter(UTF8Ref name, UTF8Ref value) {
  if (!text_.Empty()) text_.Append('&');
  text_.Append(name);
  text_.Append('=');
  text_.Append(value);
}

AutoUString<UTF8> URLQueryBuilder::Encode(UTF8Ref text) const {
  AutoUString<UTF8> encoded = URLEncode(text.AsData(), valueSet_);
  std::replace(encoded.Begin(), encoded.End(), ' ', '+');
  return encoded;
}

URLBuilder& URLQueryBuilder::Finish() {
  owner_->SetQueryText(text_);
  return *owner_;
}

URLPathBuilder::URLPathBuilder(URLBuilder& owner, UTF8Ref initial) : text_(initial), owner_(&owner) {}

void URLPathBuilder::Separate() {
  if (!text_.Empty() && text_.End()[-1] != '/') text_.Append('/');
}

void URLPathBuilder::AppendComponent(UTF8Ref segment) {
  Separate();
  text_.Append(URLEncode(segment.AsData(), URLPathSegmentSet()).Ref());
}

void URLPathBuilder::AppendPath(UTF8Ref path) {
  const bool dropSlash = !text_.Empty() && !path.Empty() && *path.begin == '/';
  Separate();
  text_.Append(dropSlash ? UTF8Ref(path.begin + 1, path.end) : path);
}

URLBuilder& URLPathBuilder::Result() {
  owner_->SetPathText(text_);
  return *owner_;
}

URLBuilder::URLBuilder(UTF8Ref url) : URLBuilder(URLInfo(url)) {}

URLBuilder::URLBuilder(const URLInfo& url) {
  if (url.HasScheme()) scheme_.emplace(url.GetScheme());
  if (url.IsOpaque()) {
    opaquePart_.emplace(url.GetSchemeSpecificPart());
  } else {
    if (url.HasUserInfo()) userInfo_.emplace(url.GetUserInfo());
    if (url.HasAuthority()) host_.emplace(url.GetHost());
    if (url.HasPort()) port_ = url.GetPort();
    if (url.HasPath()) path_.emplace(url.GetPath());
    if (url.HasQuery()) query_.emplace(url.GetQuery());
  }
  if (url.HasFragment()) fragment_.emplace(url.GetFragment());
}

void URLBuilder::SetScheme(UTF8Ref scheme) { scheme_.emplace(scheme); }
void URLBuilder::SetOpaquePart(UTF8Ref part) { opaquePart_.emplace(part); }
void URLBuilder::SetUserInfo(UTF8Ref userInfo) { userInfo_.emplace(userInfo); }

void URLBuilder::SetHost(UTF8Ref host) {
  const std::string_view text = host.View();
  if (text.find(':') != std::string_view::npos && !text.starts_with('[')) {
    AutoUString<UTF8> bracketed("[");
    bracketed.Append(host);
    bracketed.Append(']');
    host_.emplace(std::move(bracketed));
  } else {
    host_.emplace(host);
  }
}

void URLBuilder::SetPort(std::uint32_t port) { port_ = port; }
void URLBuilder::SetPathText(UTF8Ref path) { path_.emplace(path); }

void URLBuilder::SetPath(const char* path) {
  const std::string_view text(path);
  if (!AllAscii(text)) throw URLPathNonAscii();
  SetPathText(text);
}

void URLBuilder::SetQueryText(UTF8Ref query) { query_.emplace(query); }
void URLBuilder::SetFragment(UTF8Ref fragment) { fragment_.emplace(fragment); }

void URLBuilder::SetAuthority(UTF8Ref authority) {
  userInfo_.reset();
  host_.reset();
  port_.reset();
  const std::string_view text = authority.View();
  const auto at = text.find('@');
  const std::string_view hostAndPort = at == std::string_view::npos ? text : text.substr(at + 1);
  std::size_t searchFrom = 0;
  if (hostAndPort.size() > 1 && hostAndPort.front() == '[') {
    const auto close = hostAndPort.find(']');
    searchFrom = close == std::string_view::npos ? 1 : close + 1;
  }
  const auto colon = hostAndPort.find(':', searchFrom);
  if (at != std::string_view::npos) {
    const std::string_view userInfo = text.substr(0, at);
    if (!AllAscii(userInfo)) throw URLEncodedDataNonAscii();
    userInfo_.emplace(UTF8Ref(userInfo));
  }
  SetHost(hostAndPort.substr(0, colon));
  if (colon != std::string_view::npos) {
    std::uint32_t port = 0;
    if (TryParseUnsigned32(hostAndPort.substr(colon + 1), port) == ParseStatus::Parsed) port_ = port;
  }
}

void URLBuilder::Clear() noexcept {
  scheme_.reset();
  opaquePart_.reset();
  userInfo_.reset();
  host_.reset();
  port_.reset();
  path_.reset();
  query_.reset();
  fragment_.reset();
}

URLPathBuilder URLBuilder::GetPathBuilder() { return URLPathBuilder(*this, path_ ? path_->Ref() : UTF8Ref()); }

URLQueryBuilder URLBuilder::GetQueryBuilder() { return URLQueryBuilder(*this, query_ ? query_->Ref() : UTF8Ref()); }

void URLBuilder::ReplacePathComponent(const URLPathComponent& target, UTF8Ref replacement) {
  if (!path_) return;
  const AutoUString<UTF8> oldPath = *path_;
  URLPathBuilder rebuilt(*this, UTF8Ref());
  for (URLPathIterator it(oldPath); !it.AtEnd(); it.Next())
    rebuilt.AppendComponent(it.Current().Equals(target) ? replacement : it.Current().Segment());
  rebuilt.Result();
}

AutoUString<UTF8> URLBuilder::GetURL() const {
  AutoUString<UTF8> url;
  if (scheme_) {
    url.Append(*scheme_);
    url.Append(':');
  }
  if (opaquePart_) {
    url.Append(*opaquePart_);
  } else {
    if (host_) {
      url.Append("//");
      if (userInfo_) {
        url.Append(*userInfo_);
        url.Append('@');
      }
      url.Append(*host_);
      if (port_) {
        url.Append(':');
        url.Append(FormatDecimalU32(*port_, 1).Ref());
      }
    }
    if (path_) {
      const std::string_view path = path_->View();
      if (host_) {
        // Under an authority a path always begins with "/" and keeps no dot segments.
        std::string rooted = "/";
        rooted.append(path.starts_with('/') ? path.substr(1) : path);
        url.Append(RemoveDotSegments(rooted).Ref());
      } else if (path.starts_with("//")) {
        // Without a host, "//" would open an authority when the text is read again.
        url.Append("/.");
        url.Append(*path_);
      } else if (scheme_ || path.starts_with('/')) {
        url.Append(*path_);
      } else {
        // A ":" in the first segment of a relative path would read as a scheme.
        const auto slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        if (first.find(':') != std::string_view::npos) {
          url.Append(URLEncode(ConstData(first), URLFirstSegmentSet()).Ref());
          if (slash != std::string_view::npos) url.Append(UTF8Ref(path.substr(slash)));
        } else {
          url.Append(*path_);
        }
      }
    }
    if (query_ && !query_->Empty()) {
      url.Append('?');
      url.Append(*query_);
    }
  }
  if (fragment_) {
    url.Append('#');
    url.Append(*fragment_);
  }
  return url;
}
