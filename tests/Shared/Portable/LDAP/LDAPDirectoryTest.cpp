#include "Shared/Portable/LDAP/LDAPDirectory.h"

#include "Shared/Portable/LDAP/LDAPConnection.h"
#include "Shared/Portable/LDAP/LDAPError.h"
#include "tests/Shared/Portable/LDAP/TestDirectoryServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

LDAPDirectory MakeDirectory(std::optional<UTF8Ref> uniqueIDAttribute = std::nullopt) {
  return LDAPDirectory(7, "Test", false, false, false, TestDirectoryServer::Suffix, std::nullopt, std::nullopt,
                       std::nullopt, uniqueIDAttribute, std::nullopt, std::nullopt);
}

TEST(LDAPDirectoryRecordTest, AbsentTextsTakeTheDefaults) {
  const LDAPDirectory plain = MakeDirectory();
  EXPECT_EQ(plain.identifier, 7u);
  EXPECT_EQ(plain.name.ToStdString(), "Test");
  EXPECT_EQ(plain.baseDN.ToStdString(), TestDirectoryServer::Suffix);
  EXPECT_EQ(plain.userAttribute.ToStdString(), "uid");
  EXPECT_EQ(plain.userFilter.ToStdString(), "(objectClass=person)");
  EXPECT_EQ(plain.groupFilter.ToStdString(), "(objectClass=groupOfNames)");
  EXPECT_TRUE(plain.uniqueIDAttribute.Empty());
  EXPECT_FALSE(plain.bindUser.IsPresent());
  EXPECT_FALSE(plain.bindPassword.IsPresent());

  const LDAPDirectory given(8, "AD", true, true, true, "dc=corp", UTF8Ref("sAMAccountName"),
                            UTF8Ref("(objectClass=user)"), UTF8Ref("(objectClass=group)"), UTF8Ref("objectGUID"),
                            UTF8Ref("CORP\\reader"), UTF8Ref(""));
  EXPECT_TRUE(given.windowsAuthentication && given.connectionOption && given.ssl);
  EXPECT_EQ(given.userAttribute.ToStdString(), "sAMAccountName");
  EXPECT_EQ(given.userFilter.ToStdString(), "(objectClass=user)");
  EXPECT_EQ(given.groupFilter.ToStdString(), "(objectClass=group)");
  EXPECT_EQ(given.uniqueIDAttribute.ToStdString(), "objectGUID");
  EXPECT_EQ(given.bindUser.Text().ToStdString(), "CORP\\reader");
  // Given but empty is not absent.
  EXPECT_TRUE(given.bindPassword.IsPresent());
  EXPECT_TRUE(given.bindPassword.Text().Empty());
}

TEST(LDAPDirectoryRecordTest, ADirectoryThatNamesItsIdentifierIsNotAsked) {
  // Nothing listens on the port: any search would fail.
  LDAPConnection connection = LDAPConnection::Open("127.0.0.1", TestDirectoryServer::FreePort());
  LDAPDirectory directory = MakeDirectory(UTF8Ref("entryUUID"));
  EXPECT_NO_THROW(DetectUniqueIDAttribute(connection, directory));
  EXPECT_EQ(directory.uniqueIDAttribute.ToStdString(), "entryUUID");

  LDAPDirectory unknown = MakeDirectory();
  EXPECT_THROW(DetectUniqueIDAttribute(connection, unknown), LDAPQRM::LDAPError);
}

TEST(LDAPDirectoryRecordTest, AttributeNamesThatWouldChangeTheFilterAreRefused) {
  LDAPConnection connection = LDAPConnection::Open("127.0.0.1", TestDirectoryServer::FreePort());
  const LDAPDirectory directory = MakeDirectory();
  for (const char* name : {"", "uid=*)(cn", "uid)", "a b", "1..2", "1.2.", ";lang", "cn;", "cn;x y", "-cn"})
    EXPECT_THROW(LDAPAttributeExists(connection, directory, UTF8Ref(std::string_view(name))),
                 InvalidLDAPAttributeName)
        << name;
  // Valid names reach the (absent) server.
  for (const char* name : {"cn", "objectGUID", "x-custom-1", "2.5.4.3", "cn;lang-en"})
    EXPECT_THROW(LDAPAttributeExists(connection, directory, UTF8Ref(std::string_view(name))), LDAPQRM::LDAPError)
        << name;
}

class LDAPDirectoryTest : public DirectoryServerTest {
protected:
  void SetUp() override {
    DirectoryServerTest::SetUp();
    connection_ = LDAPConnection::Open("127.0.0.1", Server().Port());
    connection_.SimpleBind(TestDirectoryServer::BobDN, TestDirectoryServer::BobPassword);
  }
  LDAPConnection connection_;
};

TEST_F(LDAPDirectoryTest, AttributesExistWhenSomeEntryCarriesThem) {
  const LDAPDirectory directory = MakeDirectory();
  const struct {
    const char* attribute;
    bool exists;
  } cases[] = {
      // Many entries have it: the one-entry limit stops the server, no failure.
      {"objectClass", true},
      {"mail", true},
      {"objectGUID", true},
      {"telephoneNumber", false},
      // Unknown to the server's schema.
      {"nerith-entryuuid", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LDAPAttributeExists(connection_, directory, UTF8Ref(std::string_view(c.attribute))), c.exists)
        << c.attribute;
}

TEST_F(LDAPDirectoryTest, TheUniqueIdentifierAttributeIsDetected) {
  LDAPDirectory directory = MakeDirectory();
  DetectUniqueIDAttribute(connection_, directory);
  EXPECT_EQ(directory.uniqueIDAttribute.ToStdString(), "objectGUID");

  // Below the groups nobody carries one: it stays unknown.
  LDAPDirectory groups = MakeDirectory();
  groups.baseDN.Assign(TestDirectoryServer::Groups);
  DetectUniqueIDAttribute(connection_, groups);
  EXPECT_TRUE(groups.uniqueIDAttribute.Empty());
}

}  // namespace
