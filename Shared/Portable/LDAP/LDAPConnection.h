// An owned connection to a directory server, and its binds. Opening checks
// nothing with the server: the client library connects at the first bind or
// search, and failures surface there as LDAPQRM::LDAPError. The end of the
// object unbinds and frees the connection; an empty one does nothing.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

struct ldap;

class LDAPConnection {
public:
  LDAPConnection() noexcept = default;
  LDAPConnection(LDAPConnection&& other) noexcept;
  LDAPConnection& operator=(LDAPConnection&& other) noexcept;
  LDAPConnection(const LDAPConnection&) = delete;
  LDAPConnection& operator=(const LDAPConnection&) = delete;
  ~LDAPConnection();

  // `host` is a name or address, or a blank-separated list of them tried in
  // turn; an item may carry its own ":port", and IPv6 addresses may stand in
  // brackets. Port 0 means the protocol's usual port. A host text that is not
  // such a list raises LDAPQRM::LDAPError (bad parameter). The connection
  // speaks protocol version 3.
  static LDAPConnection Open(UTF8Ref host, std::uint32_t port);
  // The same over TLS from the first byte. The server's certificate must
  // chain to a trusted authority and name the host, whatever the process's
  // directory client configuration says.
  static LDAPConnection OpenSSL(UTF8Ref host, std::uint32_t port);

  // Every bind raises LDAPQRM::LDAPError with the server's or the library's
  // code when it does not succeed.
  void BindAnonymous();
  // Kerberos through GSSAPI, as the process's default credentials (its
  // credential cache), to the service "ldap" on the first host of the list.
  // Without usable credentials the bind fails with a local error whose text
  // gives GSSAPI's reason.
  void BindAsCurrentUser();
  // Kerberos through GSSAPI with the account's own password. The account is
  // "user@domain", "domain\user" or a plain user of the default realm; the
  // domain is taken as the realm, upper-cased.
  void BindWithCredentials(UTF8Ref account, UTF8Ref password);
  // A bind with a DN and its password. An empty password is refused with
  // "inappropriate authentication" before anything is sent: servers take a
  // DN with an empty password as an anonymous bind and answer success.
  void SimpleBind(UTF8Ref dn, UTF8Ref password);

  // The library's handle, for options the callers set themselves (their
  // results go through CheckLDAPResult); null when empty.
  ldap* Handle() const noexcept { return handle_; }
  bool Empty() const noexcept { return handle_ == nullptr; }
  // The library's code of the last failed call on this connection, and its
  // reset to success before a call whose null answer must be told apart from
  // the end of a list.
  int LastLibraryCode() const;
  void ClearLastError() const;

private:
  LDAPConnection(ldap* handle, UTF8Ref firstHost) noexcept;
  static LDAPConnection OpenWithScheme(UTF8Ref host, std::uint32_t port, bool secure);

  ldap* handle_ = nullptr;
  // The server a Kerberos bind names in its service principal.
  AutoUString<UTF8> firstHost_;
};
