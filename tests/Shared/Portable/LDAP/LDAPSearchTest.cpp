#include "Shared/Portable/LDAP/LDAPSearch.h"

#include "Shared/Portable/Charsets/WindowsCharacterSetResult.h"
#include "Shared/Portable/LDAP/LDAPConnection.h"
#include "Shared/Portable/LDAP/LDAPError.h"
#include "Shared/Portable/LDAP/LDAPEscaping.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Platform/Timeout.h"
#include "tests/Shared/Portable/LDAP/TestDirectoryServer.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"

#include <gtest/gtest.h>
#include <ldap.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

class LDAPSearchTest : public DirectoryServerTest {
protected:
  void SetUp() override {
    DirectoryServerTest::SetUp();
    connection_ = LDAPConnection::Open("127.0.0.1", Server().Port());
    connection_.SimpleBind(TestDirectoryServer::BobDN, TestDirectoryServer::BobPassword);
  }

  LDAPSearch PeopleSearch() {
    LDAPSearch search(connection_);
    search.SetBase(TestDirectoryServer::People);
    return search;
  }

  // The DNs of every entry the filter finds under the base.
  Texts FindDNs(UTF8Ref base, const std::string& filter) {
    LDAPSearch search(connection_);
    search.SetBase(base);
    LDAPSearchResult result = search.Run(UTF8Ref(filter));
    Texts dns;
    while (result.Next()) dns.push_back(result.DN().ToStdString());
    return dns;
  }

  static std::string UserFilter(UTF8Ref name) {
    return "(&(objectClass=person)(uid=" + EscapeLDAPFilterValue(name).ToStdString() + "))";
  }

  LDAPConnection connection_;
};

TEST_F(LDAPSearchTest, FindsAUserAndReadsTheAttributesOfTheEntry) {
  LDAPSearch search = PeopleSearch();
  search.AddAttributes("cn", "mail", "objectGUID");
  LDAPSearchResult result = search.Run(UTF8Ref(UserFilter("alice")));
  ASSERT_TRUE(result.Next());
  EXPECT_EQ(result.DN().ToStdString(), TestDirectoryServer::AliceDN);
  EXPECT_EQ(result.GetString("cn").ToStdString(), "Alice Archer");
  EXPECT_EQ(result.GetString("MAIL").ToStdString(), "alice@test.local");
  EXPECT_EQ(result.GetBinaryAsHex("objectGUID").ToStdString(), TestDirectoryServer::AliceGUIDHex);
  // The identifier's bytes are no text.
  EXPECT_THROW(result.GetString("objectGUID"), WindowsCharacterSetResult);
  EXPECT_TRUE(result.HasAttribute("Mail"));
  EXPECT_TRUE(result.HasAttribute("objectguid"));
  // Asked for, present in the entry, but not returned.
  EXPECT_FALSE(result.HasAttribute("sn"));
  for (const char* missing : {"sn", "telephoneNumber"}) {
    try {
      result.GetString(UTF8Ref(std::string_view(missing)));
      ADD_FAILURE() << missing;
    } catch (const LDAPAttributeIsNotSet& error) {
      EXPECT_EQ(std::string(error.what()), "Expected LDAP attribute '" + std::string(missing) + "' not set.");
    }
  }
  EXPECT_THROW(result.GetBinaryAsHex("sn"), LDAPAttributeIsNotSet);
  // Reading a missing attribute leaves no failure behind for the next read.
  EXPECT_TRUE(result.HasAttribute("cn"));
  EXPECT_FALSE(result.Next());
  EXPECT_FALSE(result.Next());
}

TEST_F(LDAPSearchTest, GroupMembershipsAreFoundByTheMembersDN) {
  const auto groupsOf = [this](std::string_view dn) {
    const std::string filter = "(&(objectClass=groupOfNames)(member=" +
                               EscapeLDAPFilterValue(UTF8Ref(dn)).ToStdString() + "))";
    LDAPSearch search(connection_);
    search.SetBase(TestDirectoryServer::Groups);
    search.AddAttribute("cn");
    LDAPSearchResult result = search.Run(UTF8Ref(filter));
    std::set<std::string> names;
    while (result.Next()) names.insert(result.GetString("cn").ToStdString());
    return names;
  };
  EXPECT_EQ(groupsOf(TestDirectoryServer::AliceDN), (std::set<std::string>{"admins", "staff"}));
  EXPECT_EQ(groupsOf(TestDirectoryServer::BobDN), (std::set<std::string>{"staff"}));
  EXPECT_EQ(groupsOf("uid=nobody,ou=people,dc=test,dc=local"), std::set<std::string>{});
}

TEST_F(LDAPSearchTest, EscapedNamesFindOnlyTheUserOfThatName) {
  // Pasted into the filter unescaped, the name would find every person.
  EXPECT_EQ(FindDNs(TestDirectoryServer::People, "(&(objectClass=person)(uid=*)(uid=*))").size(), 4u);
  EXPECT_EQ(FindDNs(TestDirectoryServer::People, UserFilter("*)(uid=*")), Texts{});
  EXPECT_EQ(FindDNs(TestDirectoryServer::People, UserFilter("*")), Texts{});
  EXPECT_EQ(FindDNs(TestDirectoryServer::People, UserFilter("a*b")), Texts{"uid=a*b,ou=people,dc=test,dc=local"});
  EXPECT_EQ(FindDNs(TestDirectoryServer::People, UserFilter("alice)(|(uid=bob")), Texts{});
}

TEST_F(LDAPSearchTest, EscapedDNValuesNameTheEntry) {
  const std::string smith = "cn=" + EscapeLDAPDNValue("Smith, John").ToStdString() + "," +
                            std::string(TestDirectoryServer::People);
  LDAPSearch search(connection_);
  search.SetBase(UTF8Ref(smith));
  search.SetScope(LDAPSearch::ScopeBase);
  search.AddAttribute("uid");
  LDAPSearchResult result = search.Run("(objectClass=*)");
  ASSERT_TRUE(result.Next());
  EXPECT_EQ(result.GetString("uid").ToStdString(), "jsmith");

  LDAPConnection asSmith = LDAPConnection::Open("127.0.0.1", Server().Port());
  EXPECT_NO_THROW(asSmith.SimpleBind(UTF8Ref(smith), TestDirectoryServer::SmithPassword));
}

TEST_F(LDAPSearchTest, CountEntriesCountsOnlyWhileStandingOnAnEntry) {
  LDAPSearchResult result = PeopleSearch().Run("(|(uid=alice)(uid=bob)(uid=jsmith))");
  EXPECT_EQ(result.CountEntries(), 0u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(result.Next());
    EXPECT_EQ(result.CountEntries(), 3u);
  }
  EXPECT_FALSE(result.Next());
  EXPECT_EQ(result.CountEntries(), 0u);
}

TEST_F(LDAPSearchTest, AServerStoppingAtTheSizeLimitReturnsWhatItFound) {
  LDAPSearch search = PeopleSearch();
  search.SetSizeLimit(2);
  LDAPSearchResult result = search.Run("(objectClass=person)");
  int entries = 0;
  while (result.Next()) ++entries;
  EXPECT_EQ(entries, 2);
}

TEST_F(LDAPSearchTest, WithNoAttributeNamedOnlyTheObjectClassesComeBack) {
  LDAPSearch search = PeopleSearch();
  search.SetScope(LDAPSearch::ScopeOneLevel);
  LDAPSearchResult result = search.Run(UTF8Ref(UserFilter("bob")));
  ASSERT_TRUE(result.Next());
  EXPECT_TRUE(result.HasAttribute("objectClass"));
  EXPECT_FALSE(result.HasAttribute("cn"));
  EXPECT_EQ(result.GetString("objectClass").ToStdString(), "inetOrgPerson");
}

TEST_F(LDAPSearchTest, ScopesLimitHowDeepTheSearchGoes) {
  const struct {
    std::int32_t scope;
    std::size_t entries;
  } cases[] = {{LDAPSearch::ScopeBase, 1}, {LDAPSearch::ScopeOneLevel, 2}, {LDAPSearch::ScopeSubtree, 9}};
  for (const auto& c : cases) {
    LDAPSearch search(connection_);
    search.SetBase(TestDirectoryServer::Suffix);
    search.SetScope(c.scope);
    LDAPSearchResult result = search.Run("(objectClass=*)");
    std::size_t entries = 0;
    while (result.Next()) ++entries;
    EXPECT_EQ(entries, c.entries) << c.scope;
  }
}

TEST_F(LDAPSearchTest, FailedSearchesRaiseTheirCode) {
  const struct {
    std::string base;
    std::string filter;
    std::uint32_t code;
  } cases[] = {
      {std::string(TestDirectoryServer::People), "(uid=alice", 0x57},
      {std::string(TestDirectoryServer::People), "uid=alice)(", 0x57},
      {"ou=nowhere,dc=test,dc=local", "(objectClass=*)", 32},
      {"not a dn", "(objectClass=*)", 34},
  };
  for (const auto& c : cases) {
    LDAPSearch search(connection_);
    search.SetBase(UTF8Ref(c.base));
    try {
      search.Run(UTF8Ref(c.filter));
      ADD_FAILURE() << c.filter;
    } catch (const LDAPQRM::LDAPError& error) {
      EXPECT_EQ(error.Code(), c.code) << c.base << " " << c.filter;
    }
  }
}

TEST_F(LDAPSearchTest, TheAttributeNamesOfAnEntryAreWalkedWithACursor) {
  const std::vector<CopiedUString<UTF8>> attributes{CopiedUString<UTF8>(UTF8Ref("uid")),
                                                    CopiedUString<UTF8>(UTF8Ref("cn")),
                                                    CopiedUString<UTF8>(UTF8Ref("mail"))};
  const LDAPMessagePtr message = SearchLDAP(connection_, UTF8Ref(TestDirectoryServer::BobDN), LDAPSearch::ScopeBase,
                                            "(objectClass=*)", attributes, false, nullptr, nullptr, InfiniteTimeout, 0);
  ldapmsg* entry = ldap_first_entry(connection_.Handle(), message.get());
  ASSERT_NE(entry, nullptr);
  LDAPAttributeCursor cursor;
  Texts names;
  for (auto name = FirstAttribute(connection_, entry, cursor); name; name = NextAttribute(connection_, entry, cursor))
    names.push_back(name->ToStdString());
  EXPECT_EQ(names, (Texts{"uid", "cn", "mail"}));
  EXPECT_FALSE(NextAttribute(connection_, entry, cursor));
}

TEST(LDAPSearchLogTest, ASearchIsLoggedInTheDebugCategory) {
  auto* writer = new RecordingLogWriter({"debug"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  // Nothing listens: the search fails, but only after its line was written.
  LDAPConnection connection = LDAPConnection::Open("127.0.0.1", TestDirectoryServer::FreePort());
  const struct {
    std::optional<std::string> base;
    std::int32_t scope;
    std::string line;
  } cases[] = {
      {"ou=people,dc=test,dc=local", 2,
       "LDAP: search BASE: ou=people,dc=test,dc=local SCOPE: subtree QUERY: (uid=alice)"},
      {std::nullopt, 0, "LDAP: search BASE: (empty) SCOPE: base QUERY: (uid=alice)"},
      {"dc=x", 1, "LDAP: search BASE: dc=x SCOPE: onelevel QUERY: (uid=alice)"},
      {"dc=x", 7, "LDAP: search BASE: dc=x SCOPE: unknown QUERY: (uid=alice)"},
  };
  for (const auto& c : cases) {
    LDAPSearch search(connection);
    if (c.base) search.SetBase(UTF8Ref(*c.base));
    search.SetScope(c.scope);
    EXPECT_THROW(search.Run("(uid=alice)"), LDAPQRM::LDAPError);
    ASSERT_FALSE(writer->Formatted().empty());
    EXPECT_EQ(writer->Formatted().back(), c.line);
  }
}

}  // namespace
