#include "Shared/Portable/LDAP/LDAPError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LDAPErrorTest, LibraryCodesTakeTheClassicNumbering) {
  const struct {
    int library;
    std::uint32_t code;
  } cases[] = {{0, 0}, {4, 4}, {49, 49}, {-1, 0x51}, {-2, 0x52}, {-7, 0x57}, {-9, 0x59}, {-11, 0x5b}, {-17, 0x61}};
  for (const auto& c : cases) EXPECT_EQ(LDAPResultCode(c.library), c.code) << c.library;
}

TEST(LDAPErrorTest, CheckRaisesTheLibrarysTextAndCodeForAnyFailure) {
  EXPECT_NO_THROW(CheckLDAPResult(0));
  try {
    CheckLDAPResult(49);
    FAIL() << "no exception";
  } catch (const LDAPQRM::LDAPError& error) {
    EXPECT_EQ(error.Code(), 49u);
    EXPECT_STREQ(error.what(), "Invalid credentials");
    const LDAPQRM::LDAPError copy(error);
    EXPECT_EQ(copy.Code(), 49u);
    EXPECT_STREQ(copy.what(), "Invalid credentials");
  }
  try {
    CheckLDAPResult(-1);
    FAIL() << "no exception";
  } catch (const LDAPQRM::LDAPError& error) {
    EXPECT_EQ(error.Code(), 0x51u);
    EXPECT_STREQ(error.what(), "Can't contact LDAP server");
  }
  EXPECT_EQ(std::string(LDAPErrorOfCode(-2, "more words").what()), "Local error: more words");
}

}  // namespace
