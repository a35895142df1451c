#include "Shared/Portable/LDAP/LDAPConnection.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Auth/SplitAccountName.h"
#include "Shared/Portable/LDAP/GSSAPIBind.h"
#include "Shared/Portable/LDAP/LDAPError.h"
#include "Shared/Portable/LDAP/LDAPText.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <ldap.h>

#include <string>
#include <string_view>
#include <utility>

namespace {

[[noreturn]] void ThrowBadHost(std::string_view why) {
  throw LDAPErrorOfCode(LDAP_PARAM_ERROR, UTF8Ref(why));
}

// Host names: letters, digits, "-", "." and "_"; IPv6 addresses: hexadecimal
// digits, ":" and "." (for an embedded IPv4 address).
const CharacterClass& HostNameCharacters() {
  static const CharacterClass set = CharacterClass(AsciiAlphanumericSet()).Add('-').Add('.').Add('_');
  return set;
}
const CharacterClass& AddressCharacters() {
  static const CharacterClass set = CharacterClass(HexDigitSet()).Add(':').Add('.');
  return set;
}

bool AllIn(std::string_view text, const CharacterClass& set) {
  for (const char c : text)
    if (!set.Contains(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string_view PortDigits(std::string_view port) {
  std::uint32_t value = 0;
  if (TryParseUnsigned32(UTF8Ref(port), value) != ParseStatus::Parsed || value > 65535)
    ThrowBadHost("the port of a host is not a number from 0 to 65535");
  return port;
}

// One item of the host list as a URL: "scheme://host[:port]". Only name and
// address characters reach the URL, so no item can smuggle in a path,
// a filter or a second server.
std::string HostURL(std::string_view item, std::string_view scheme, std::string_view defaultPort,
                    std::string& hostOut) {
  std::string_view host = item;
  std::string_view port = defaultPort;
  bool bracketed = false;
  if (!item.empty() && item.front() == '[') {
    const std::size_t close = item.find(']');
    if (close == std::string_view::npos) ThrowBadHost("an IPv6 address lacks its closing bracket");
    host = item.substr(1, close - 1);
    const std::string_view rest = item.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') ThrowBadHost("text follows an IPv6 address");
      port = PortDigits(rest.substr(1));
    }
    bracketed = true;
  } else if (const std::size_t colon = item.find(':'); colon != std::string_view::npos) {
    if (item.find(':', colon + 1) != std::string_view::npos) {
      bracketed = true;  // a bare IPv6 address
    } else {
      host = item.substr(0, colon);
      port = PortDigits(item.substr(colon + 1));
    }
  }
  if (host.empty()) ThrowBadHost("a host of the list is empty");
  if (!AllIn(host, bracketed ? AddressCharacters() : HostNameCharacters()))
    ThrowBadHost("a host is neither a name nor an address");

  hostOut.assign(host);
  std::string url;
  url.reserve(scheme.size() + host.size() + port.size() + 6);
  url.append(scheme).append("://");
  if (bracketed) url += '[';
  url.append(host);
  if (bracketed) url += ']';
  if (!port.empty() && port != "0") {
    url += ':';
    url += port;
  }
  return url;
}

}  // namespace

LDAPConnection::LDAPConnection(ldap* handle, UTF8Ref firstHost) noexcept : handle_(handle), firstHost_(firstHost) {}

LDAPConnection::LDAPConnection(LDAPConnection&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), firstHost_(std::move(other.firstHost_)) {}

LDAPConnection& LDAPConnection::operator=(LDAPConnection&& other) noexcept {
  if (this != &other) {
    LDAPConnection old(std::move(*this));
    handle_ = std::exchange(other.handle_, nullptr);
    firstHost_ = std::move(other.firstHost_);
  }
  return *this;
}

LDAPConnection::~LDAPConnection() {
  if (handle_ != nullptr) ldap_unbind_ext_s(handle_, nullptr, nullptr);
}

LDAPConnection LDAPConnection::Open(UTF8Ref host, std::uint32_t port) { return OpenWithScheme(host, port, false); }

LDAPConnection LDAPConnection::OpenSSL(UTF8Ref host, std::uint32_t port) { return OpenWithScheme(host, port, true); }

LDAPConnection LDAPConnection::OpenWithScheme(UTF8Ref host, std::uint32_t port, bool secure) {
  const std::string hostText = LDAPArgumentText(host, "ldap_initialize");
  if (port > 65535) ThrowBadHost("the port is not a number from 0 to 65535");
  const std::string portText = std::to_string(port);
  const std::string_view scheme = secure ? "ldaps" : "ldap";

  std::string urls;
  std::string firstHost;
  for (const auto& item : SplitText(UTF8Ref(hostText), " ", false, false)) {
    std::string itemHost;
    if (!urls.empty()) urls += ' ';
    urls += HostURL(item.View(), scheme, portText, itemHost);
    if (firstHost.empty()) firstHost = itemHost;
  }
  if (urls.empty()) ThrowBadHost("no host is named");

  LDAP* handle = nullptr;
  CheckLDAPResult(ldap_initialize(&handle, urls.c_str()));
  LDAPConnection connection(handle, UTF8Ref(firstHost));

  const int version = LDAP_VERSION3;
  CheckLDAPResult(ldap_set_option(handle, LDAP_OPT_PROTOCOL_VERSION, &version));
  if (secure) {
    // Set on the connection itself, and a TLS context made from it, so that a
    // process-wide "never check" cannot reach this connection.
    const int demand = LDAP_OPT_X_TLS_DEMAND;
    const int client = 0;
    if (ldap_set_option(handle, LDAP_OPT_X_TLS_REQUIRE_CERT, &demand) != LDAP_OPT_SUCCESS ||
        ldap_set_option(handle, LDAP_OPT_X_TLS_NEWCTX, &client) != LDAP_OPT_SUCCESS)
      throw LDAPErrorOfCode(LDAP_LOCAL_ERROR, "the TLS settings of the connection could not be made");
  }
  return connection;
}

void LDAPConnection::BindAnonymous() {
  berval none{0, nullptr};
  CheckLDAPResult(ldap_sasl_bind_s(handle_, "", LDAP_SASL_SIMPLE, &none, nullptr, nullptr, nullptr));
}

void LDAPConnection::BindAsCurrentUser() { GSSAPIBind(handle_, firstHost_); }

void LDAPConnection::BindWithCredentials(UTF8Ref account, UTF8Ref password) {
  const AccountNameParts name = SplitAccountName(account);
  GSSAPIBind(handle_, firstHost_, name.user, name.domain, password);
}

void LDAPConnection::SimpleBind(UTF8Ref dn, UTF8Ref password) {
  if (password.Empty())
    throw LDAPErrorOfCode(LDAP_INAPPROPRIATE_AUTH, "a simple bind without a password is an anonymous bind");
  const std::string dnText = LDAPArgumentText(dn, "ldap_sasl_bind_s");
  LDAPArgumentText(password, "ldap_sasl_bind_s");  // checked only: it travels with its length
  berval credentials{static_cast<ber_len_t>(password.Length()), const_cast<char*>(password.begin)};
  CheckLDAPResult(ldap_sasl_bind_s(handle_, dnText.c_str(), LDAP_SASL_SIMPLE, &credentials, nullptr, nullptr, nullptr));
}

int LDAPConnection::LastLibraryCode() const {
  int code = LDAP_SUCCESS;
  ldap_get_option(handle_, LDAP_OPT_RESULT_CODE, &code);
  return code;
}

void LDAPConnection::ClearLastError() const {
  const int success = LDAP_SUCCESS;
  ldap_set_option(handle_, LDAP_OPT_RESULT_CODE, &success);
}
