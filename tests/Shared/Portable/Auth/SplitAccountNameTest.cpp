#include "Shared/Portable/Auth/SplitAccountName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SplitAccountName, SplitsAtTheFirstAtSignElseTheFirstBackslash) {
  struct Case {
    const char* account;
    const char* domain;
    const char* user;
  } cases[] = {
      {"alice@example.com", "example.com", "alice"},
      {"EXAMPLE\\alice", "EXAMPLE", "alice"},
      {"alice", "", "alice"},
      {"", "", ""},
      // "@" wins over "\", wherever each stands.
      {"EXAMPLE\\alice@example.com", "example.com", "EXAMPLE\\alice"},
      {"alice@EXAMPLE\\x", "EXAMPLE\\x", "alice"},
      // Only the first separator splits.
      {"a@b@c", "b@c", "a"},
      {"A\\B\\c", "A", "B\\c"},
      {"@example.com", "example.com", ""},
      {"alice@", "", "alice"},
      {"EXAMPLE\\", "EXAMPLE", ""},
  };
  for (const Case& c : cases) {
    const AccountNameParts parts = SplitAccountName(UTF8Ref(std::string_view(c.account)));
    EXPECT_EQ(parts.domain.Ref().ToStdString(), c.domain) << c.account;
    EXPECT_EQ(parts.user.Ref().ToStdString(), c.user) << c.account;
  }
}

}  // namespace
