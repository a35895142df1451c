#include "Shared/Portable/LDAP/GSSAPIBind.h"

#include "Shared/Portable/LDAP/LDAPConnection.h"
#include "Shared/Portable/LDAP/LDAPError.h"
#include "tests/Shared/Portable/Auth/PrivateKerberosRealm.h"
#include "tests/Shared/Portable/LDAP/TestDirectoryServer.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(GSSAPIBindTest, PrincipalNamesTakeTheUserLiterallyAndTheDomainAsTheRealm) {
  const struct {
    const char* user;
    const char* domain;
    const char* principal;
  } cases[] = {
      {"alice", "test.local", "alice@TEST.LOCAL"},
      {"alice", "", "alice"},
      {"host/server", "corp", "host\\/server@CORP"},
      {"a\\b", "Corp.Example", "a\\\\b@CORP.EXAMPLE"},
      {"a@b", "c@d", "a\\@b@C\\@D"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KerberosPrincipalName(UTF8Ref(std::string_view(c.user)), UTF8Ref(std::string_view(c.domain))),
              c.principal);
}

// Kerberos set up to reach no KDC at all: a realm whose only KDC is a closed
// loopback port, no DNS look-ups, and an empty credential cache.
class GSSAPIBindFailureTest : public DirectoryServerTest {
protected:
  void SetUp() override {
    DirectoryServerTest::SetUp();
    const std::string configuration = (Server().Folder() / "krb5.conf").string();
    std::ofstream(configuration) << "[libdefaults]\n default_realm = TEST.LOCAL\n dns_lookup_kdc = false\n"
                                    " dns_lookup_realm = false\n udp_preference_limit = 1\n"
                                    "[realms]\n TEST.LOCAL = {\n  kdc = 127.0.0.1:"
                                 << TestDirectoryServer::FreePort() << "\n }\n";
    config_.emplace("KRB5_CONFIG", configuration);
    cache_.emplace("KRB5CCNAME", "FILE:" + (Server().Folder() / "no-cache").string());
  }

  static std::string FailureOf(void (*bind)(LDAPConnection&)) {
    LDAPConnection connection = LDAPConnection::Open("127.0.0.1", Server().Port());
    try {
      bind(connection);
    } catch (const LDAPQRM::LDAPError& error) {
      return std::to_string(error.Code()) + " " + error.what();
    }
    return "bound";
  }

  std::optional<ScopedEnvironmentVariable> config_;
  std::optional<ScopedEnvironmentVariable> cache_;
};

TEST_F(GSSAPIBindFailureTest, WithoutCredentialsTheBindFailsWithGSSAPIsReason) {
  const std::string failure = FailureOf([](LDAPConnection& connection) { connection.BindAsCurrentUser(); });
  EXPECT_EQ(failure.rfind("82 Local error: GSSAPI: ", 0), 0u) << failure;
  EXPECT_NE(failure.find("credentials"), std::string::npos) << failure;
}

TEST_F(GSSAPIBindFailureTest, APasswordBindThatReachesNoKDCFailsWithGSSAPIsReason) {
  // The account's domain picks the realm whose KDC is asked.
  const struct {
    void (*bind)(LDAPConnection&);
    const char* reason;
  } cases[] = {
      {[](LDAPConnection& c) { c.BindWithCredentials("alice@test.local", "alice-secret"); },
       ": Cannot contact any KDC for realm 'TEST.LOCAL'"},
      {[](LDAPConnection& c) { c.BindWithCredentials("alice", "alice-secret"); },
       ": Cannot contact any KDC for realm 'TEST.LOCAL'"},
      {[](LDAPConnection& c) { c.BindWithCredentials("OTHER\\alice", "alice-secret"); },
       ": Cannot find KDC for realm \"OTHER\""},
  };
  for (const auto& c : cases) {
    const std::string failure = FailureOf(c.bind);
    EXPECT_EQ(failure.rfind("82 Local error: GSSAPI: ", 0), 0u) << failure;
    EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
    // The password is never part of what is reported.
    EXPECT_EQ(failure.find("alice-secret"), std::string::npos) << failure;
  }
}

// A realm with a KDC that knows alice and the directory's service. The test
// directory server itself offers no Kerberos binds, so a bind whose Kerberos
// part succeeds ends at the server with "authentication method not
// supported" (7); one whose Kerberos part fails never gets there.
class GSSAPIBindRealmTest : public DirectoryServerTest {
protected:
  void SetUp() override {
    DirectoryServerTest::SetUp();
    realm_.AddUser("alice", "alice-secret");
    realm_.AddService("ldap/127.0.0.1");
    realm_.StartKdc();
  }

  static std::string FailureOf(UTF8Ref host, void (*bind)(LDAPConnection&)) {
    LDAPConnection connection = LDAPConnection::Open(host, Server().Port());
    try {
      bind(connection);
    } catch (const LDAPQRM::LDAPError& error) {
      return std::to_string(error.Code()) + " " + error.what();
    }
    return "bound";
  }

  PrivateKerberosRealm realm_;
};

TEST_F(GSSAPIBindRealmTest, PasswordBindsGetTheServiceTicketOfTheHost) {
  const struct {
    const char* host;
    void (*bind)(LDAPConnection&);
    const char* outcome;
  } cases[] = {
      {"127.0.0.1", [](LDAPConnection& c) { c.BindWithCredentials("alice@test.local", "alice-secret"); }, "7 "},
      {"127.0.0.1", [](LDAPConnection& c) { c.BindWithCredentials("alice", "alice-secret"); }, "7 "},
      {"127.0.0.1", [](LDAPConnection& c) { c.BindWithCredentials("TEST.LOCAL\\alice", "alice-secret"); }, "7 "},
      {"127.0.0.1", [](LDAPConnection& c) { c.BindWithCredentials("alice@test.local", "wrong"); },
       "82 Local error: GSSAPI: "},
      {"127.0.0.1", [](LDAPConnection& c) { c.BindWithCredentials("mallory@test.local", "alice-secret"); },
       "82 Local error: GSSAPI: "},
      // No service is registered under that name.
      {"localhost", [](LDAPConnection& c) { c.BindWithCredentials("alice@test.local", "alice-secret"); },
       "82 Local error: GSSAPI: "},
  };
  for (const auto& c : cases) {
    const std::string failure = FailureOf(UTF8Ref(std::string_view(c.host)), c.bind);
    EXPECT_EQ(failure.rfind(c.outcome, 0), 0u) << c.host << ": " << failure;
  }
}

TEST_F(GSSAPIBindRealmTest, TheCurrentUserBindsWithTheTicketItHolds) {
  const auto bind = [](LDAPConnection& c) { c.BindAsCurrentUser(); };
  EXPECT_EQ(FailureOf("127.0.0.1", bind).rfind("82 Local error: GSSAPI: ", 0), 0u);
  realm_.GetTicket("alice", "alice-secret");
  EXPECT_EQ(FailureOf("127.0.0.1", bind).rfind("7 ", 0), 0u) << FailureOf("127.0.0.1", bind);
}

}  // namespace
