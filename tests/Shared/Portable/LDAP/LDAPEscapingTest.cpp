#include "Shared/Portable/LDAP/LDAPEscaping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct EscapeCase {
  std::string input;
  std::string expected;
};

TEST(LDAPEscapingTest, FilterValuesHaveTheirMetacharactersEscaped) {
  const EscapeCase cases[] = {
      {"*()\\\0/"s, "\\2a\\28\\29\\5c\\00\\2f"},
      {"alice", "alice"},
      {"", ""},
      {"*)(uid=*", "\\2a\\29\\28uid=\\2a"},
      {"a*b", "a\\2ab"},
      {"Jörg (sales)", "Jörg \\28sales\\29"},
      {"cn=x,dc=y", "cn=x,dc=y"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeLDAPFilterValue(c.input).ToStdString(), c.expected) << c.input;
}

TEST(LDAPEscapingTest, DNValuesHaveTheirSpecialCharactersEscaped) {
  const EscapeCase cases[] = {
      {"Smith, John", "Smith\\, John"},
      {"a+b=c", "a\\+b\\=c"},
      {"\"quoted\" <x>; y\\z", "\\\"quoted\\\" \\<x\\>\\; y\\\\z"},
      {"#hash # inside", "\\#hash # inside"},
      {" padded ", "\\ padded\\ "},
      {" ", "\\ "},
      {"nul\0here"s, "nul\\00here"},
      {"Jörg", "Jörg"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeLDAPDNValue(c.input).ToStdString(), c.expected) << c.input;
}

}  // namespace
