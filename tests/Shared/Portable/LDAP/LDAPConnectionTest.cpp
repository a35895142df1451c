#include "Shared/Portable/LDAP/LDAPConnection.h"

#include "Shared/Portable/LDAP/LDAPError.h"
#include "Shared/Portable/LDAP/LDAPSearch.h"
#include "tests/Shared/Portable/LDAP/TestDirectoryServer.h"

#include <gtest/gtest.h>
#include <ldap.h>

#include <string>

namespace {

std::string URIOf(const LDAPConnection& connection) {
  char* uri = nullptr;
  if (ldap_get_option(connection.Handle(), LDAP_OPT_URI, &uri) != LDAP_OPT_SUCCESS || uri == nullptr) return {};
  std::string text = uri;
  ldap_memfree(uri);
  return text;
}

std::uint32_t CodeOf(void (*action)()) {
  try {
    action();
  } catch (const LDAPQRM::LDAPError& error) {
    return error.Code();
  }
  return 0;
}

TEST(LDAPConnectionOpenTest, HostListsBecomeOneServerURLEach) {
  const struct {
    std::string_view host;
    std::uint32_t port;
    bool ssl;
    std::string_view uri;
  } cases[] = {
      {"127.0.0.1", 389, false, "ldap://127.0.0.1:389"},
      {"dir.example.test", 0, false, "ldap://dir.example.test:389"},
      {"one two:3890", 389, false, "ldap://one:389 ldap://two:3890"},
      {"[::1]:636 ::1", 1636, true, "ldaps://[::1]:636 ldaps://[::1]:1636"},
      {"  spaced   out ", 10, false, "ldap://spaced:10 ldap://out:10"},
  };
  for (const auto& c : cases) {
    const LDAPConnection connection =
        c.ssl ? LDAPConnection::OpenSSL(UTF8Ref(c.host), c.port) : LDAPConnection::Open(UTF8Ref(c.host), c.port);
    EXPECT_FALSE(connection.Empty());
    EXPECT_EQ(URIOf(connection), c.uri) << c.host;
  }
}

TEST(LDAPConnectionOpenTest, HostTextsThatAreNoHostListAreRefused) {
  const struct {
    std::string_view host;
    std::uint32_t port;
  } cases[] = {
      {"", 389},
      {"   ", 389},
      {"host/path", 389},
      {"host?filter", 389},
      {"ldap://host", 389},
      {"user@host", 389},
      {"host:", 389},
      {"host:99999", 389},
      {"host:12ab", 389},
      {"[::1", 389},
      {"[::1]x", 389},
      {"[host.name]", 389},
      {"host", 65536},
  };
  for (const auto& c : cases) {
    try {
      LDAPConnection::Open(UTF8Ref(c.host), c.port);
      ADD_FAILURE() << "accepted: " << c.host;
    } catch (const LDAPQRM::LDAPError& error) {
      EXPECT_EQ(error.Code(), 0x59u) << c.host;
    }
  }
}

TEST(LDAPConnectionOpenTest, AnEmptyConnectionFreesNothingAndMovesLeaveOneOwner) {
  LDAPConnection empty;
  EXPECT_TRUE(empty.Empty());
  LDAPConnection first = LDAPConnection::Open("127.0.0.1", 389);
  LDAPConnection second(std::move(first));
  EXPECT_TRUE(first.Empty());
  EXPECT_FALSE(second.Empty());
  empty = std::move(second);
  EXPECT_FALSE(empty.Empty());
  EXPECT_TRUE(second.Empty());
}

TEST(LDAPConnectionOpenTest, AServerThatIsNotThereFailsAtTheBind) {
  static std::uint32_t port;
  port = TestDirectoryServer::FreePort();
  EXPECT_EQ(CodeOf([] { LDAPConnection::Open("127.0.0.1", port).BindAnonymous(); }), 0x51u);
}

class LDAPConnectionTest : public DirectoryServerTest {
protected:
  LDAPConnection Connect() { return LDAPConnection::Open("127.0.0.1", Server().Port()); }

  // Who the server takes the connection to be bound as.
  static std::string WhoAmI(const LDAPConnection& connection) {
    berval* identity = nullptr;
    if (ldap_whoami_s(connection.Handle(), &identity, nullptr, nullptr) != LDAP_SUCCESS) return "(failed)";
    std::string text = identity != nullptr ? std::string(identity->bv_val, identity->bv_len) : std::string();
    ber_bvfree(identity);
    return text;
  }
};

TEST_F(LDAPConnectionTest, BindsAsTheUserOrAnonymously) {
  LDAPConnection alice = Connect();
  alice.SimpleBind(TestDirectoryServer::AliceDN, TestDirectoryServer::AlicePassword);
  EXPECT_EQ(WhoAmI(alice), "dn:" + std::string(TestDirectoryServer::AliceDN));

  LDAPConnection anonymous = Connect();
  anonymous.BindAnonymous();
  EXPECT_EQ(WhoAmI(anonymous), "");
}

TEST_F(LDAPConnectionTest, FailedBindsRaiseTheServersCode) {
  const struct {
    std::string dn;
    std::string password;
    std::uint32_t code;
  } cases[] = {
      {std::string(TestDirectoryServer::AliceDN), "wrong", 49},
      {std::string(TestDirectoryServer::AliceDN), std::string(TestDirectoryServer::BobPassword), 49},
      {"uid=nobody,ou=people,dc=test,dc=local", "anything", 49},
      {"not a dn", "anything", 34},
  };
  for (const auto& c : cases) {
    LDAPConnection connection = Connect();
    try {
      connection.SimpleBind(UTF8Ref(c.dn), UTF8Ref(c.password));
      ADD_FAILURE() << "bound: " << c.dn;
    } catch (const LDAPQRM::LDAPError& error) {
      EXPECT_EQ(error.Code(), c.code) << c.dn;
    }
  }
}

TEST_F(LDAPConnectionTest, ASimpleBindWithAnEmptyPasswordIsRefusedBeforeTheServerCanAcceptIt) {
  // The server takes a DN with an empty password as an anonymous bind and
  // answers success, so a login checked by binding would let anyone in.
  LDAPConnection raw = Connect();
  berval empty{0, nullptr};
  ASSERT_EQ(ldap_sasl_bind_s(raw.Handle(), TestDirectoryServer::AliceDN.data(), LDAP_SASL_SIMPLE, &empty, nullptr, nullptr,
                             nullptr),
            LDAP_SUCCESS);

  LDAPConnection connection = Connect();
  try {
    connection.SimpleBind(TestDirectoryServer::AliceDN, "");
    FAIL() << "bound with an empty password";
  } catch (const LDAPQRM::LDAPError& error) {
    EXPECT_EQ(error.Code(), 0x30u);
    EXPECT_NE(std::string(error.what()).find("without a password"), std::string::npos) << error.what();
  }
}

TEST_F(LDAPConnectionTest, TheCertificateOfATLSServerIsChecked) {
  const auto trust = [](LDAP* handle, const std::string& authority) {
    const int client = 0;
    return authority.empty() ||
           (ldap_set_option(handle, LDAP_OPT_X_TLS_CACERTFILE, authority.c_str()) == LDAP_OPT_SUCCESS &&
            ldap_set_option(handle, LDAP_OPT_X_TLS_NEWCTX, &client) == LDAP_OPT_SUCCESS);
  };
  const auto bindOverTLS = [&trust](std::string_view host, const std::string& authority) {
    LDAPConnection connection = LDAPConnection::OpenSSL(UTF8Ref(host), Server().TLSPort());
    if (!trust(connection.Handle(), authority)) return false;
    try {
      connection.SimpleBind(TestDirectoryServer::AliceDN, TestDirectoryServer::AlicePassword);
    } catch (const LDAPQRM::LDAPError&) {
      return false;
    }
    return WhoAmI(connection) == "dn:" + std::string(TestDirectoryServer::AliceDN);
  };
  // The same bind with certificate checks off, to show that only the check
  // tells the cases apart.
  const auto bindUnchecked = [&trust](std::string_view host, const std::string& authority) {
    LDAP* handle = nullptr;
    const std::string url = "ldaps://" + std::string(host) + ":" + std::to_string(Server().TLSPort());
    if (ldap_initialize(&handle, url.c_str()) != LDAP_SUCCESS) return false;
    const int version = LDAP_VERSION3;
    const int never = LDAP_OPT_X_TLS_NEVER;
    const int client = 0;
    ldap_set_option(handle, LDAP_OPT_PROTOCOL_VERSION, &version);
    ldap_set_option(handle, LDAP_OPT_X_TLS_REQUIRE_CERT, &never);
    ldap_set_option(handle, LDAP_OPT_X_TLS_NEWCTX, &client);
    berval password{static_cast<ber_len_t>(TestDirectoryServer::AlicePassword.size()),
                    const_cast<char*>(TestDirectoryServer::AlicePassword.data())};
    const bool bound = trust(handle, authority) &&
                       ldap_sasl_bind_s(handle, TestDirectoryServer::AliceDN.data(), LDAP_SASL_SIMPLE, &password,
                                        nullptr, nullptr, nullptr) == LDAP_SUCCESS;
    ldap_unbind_ext_s(handle, nullptr, nullptr);
    return bound;
  };

  // A trusted authority and the name in the certificate.
  EXPECT_TRUE(bindOverTLS("127.0.0.1", Server().AuthorityFile()));
  // An authority nobody trusts.
  EXPECT_TRUE(bindUnchecked("127.0.0.1", ""));
  EXPECT_FALSE(bindOverTLS("127.0.0.1", ""));
  // A name the certificate does not carry.
  EXPECT_TRUE(bindUnchecked("localhost", Server().AuthorityFile()));
  EXPECT_FALSE(bindOverTLS("localhost", Server().AuthorityFile()));

  // A process-wide "never check" does not reach the connection.
  const auto setProcessCheck = [](int check) {
    const int client = 0;
    return ldap_set_option(nullptr, LDAP_OPT_X_TLS_REQUIRE_CERT, &check) == LDAP_OPT_SUCCESS &&
           ldap_set_option(nullptr, LDAP_OPT_X_TLS_NEWCTX, &client) == LDAP_OPT_SUCCESS;
  };
  int previous = LDAP_OPT_X_TLS_DEMAND;
  ldap_get_option(nullptr, LDAP_OPT_X_TLS_REQUIRE_CERT, &previous);
  ASSERT_TRUE(setProcessCheck(LDAP_OPT_X_TLS_NEVER));
  const bool bound = bindOverTLS("127.0.0.1", "");
  setProcessCheck(previous);
  EXPECT_FALSE(bound);
}

TEST_F(LDAPConnectionTest, TheSecondServerOfAListIsTriedWhenTheFirstIsDown) {
  const std::string hosts =
      "127.0.0.1:" + std::to_string(TestDirectoryServer::FreePort()) + " 127.0.0.1:" + std::to_string(Server().Port());
  LDAPConnection connection = LDAPConnection::Open(UTF8Ref(hosts), 389);
  connection.SimpleBind(TestDirectoryServer::BobDN, TestDirectoryServer::BobPassword);
  EXPECT_EQ(WhoAmI(connection), "dn:" + std::string(TestDirectoryServer::BobDN));
}

TEST_F(LDAPConnectionTest, TextsWithAZeroByteOrIllFormedUTF8AreRefused) {
  using namespace std::string_literals;
  LDAPConnection connection = Connect();
  // Cut at the zero byte, this DN would name alice.
  try {
    connection.SimpleBind(UTF8Ref("uid=alice,ou=people,dc=test,dc=local\0,ou=other"s), TestDirectoryServer::AlicePassword);
    FAIL() << "bound";
  } catch (const LDAPQRM::LDAPError& error) {
    EXPECT_EQ(error.Code(), 0x59u);
  }
  EXPECT_ANY_THROW(connection.SimpleBind("uid=\xff\xfe,dc=test,dc=local", "x"));
}

}  // namespace
