#include "Shared/Store/ClientSettings/ClientSettingLines.h"

#include "Shared/Portable/Charsets/TextEncodings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ClientSettingMap Parse(const std::vector<UTF8Ref>& lines) { return ParseClientSettingLines(lines); }

std::string Value(const ClientSettingMap& settings, const char* name) {
  const auto found = settings.find(ClientSettingIdentifier(UTF8Ref(std::string_view(name))));
  return found == settings.end() ? "(none)" : found->second.ToStdString();
}

// Sets the deployment text encoding for one test and puts back the default.
class ScopedDeploymentEncoding {
public:
  explicit ScopedDeploymentEncoding(const char* name) { SetDeploymentTextEncodings(UTF8Ref(std::string_view(name))); }
  ~ScopedDeploymentEncoding() { SetDeploymentTextEncodings(UTF8Ref("US-ASCII")); }
};

}  // namespace

TEST(ClientSettingLinesTest, LaterLinesWinAndLinesWithoutEqualsAreSkipped) {
  const ClientSettingMap settings = Parse({"a=1", "b", "A=2", "name%20x=va%3Dlue", "plus+sign=1+2%2B3", "=empty"});
  EXPECT_EQ(settings.size(), 4u);
  EXPECT_EQ(Value(settings, "a"), "2");
  EXPECT_EQ(Value(settings, "b"), "(none)");
  EXPECT_EQ(Value(settings, "name x"), "va=lue");
  EXPECT_EQ(Value(settings, "plus sign"), "1 2+3");
  EXPECT_EQ(Value(settings, ""), "empty");
  EXPECT_TRUE(Parse({}).empty());
}

TEST(ClientSettingLinesTest, BytesThatAreNoUTF8ComeFromTheDeploymentEncoding) {
  {
    const ScopedDeploymentEncoding latin("windows-1252");
    const ClientSettingMap settings = Parse({"caf%E9=%C3%A9t%C3%A9", "euro=%80", "mixed=%C3%A9%E9"});
    EXPECT_EQ(Value(settings, "caf\xc3\xa9"), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(Value(settings, "euro"), "\xe2\x82\xac");
    // One ill-formed byte makes the whole part text of the deployment encoding.
    EXPECT_EQ(Value(settings, "mixed"), "\xc3\x83\xc2\xa9\xc3\xa9");
  }
  // Bytes that the encoding cannot read at all become "?".
  const ClientSettingMap settings = Parse({"name=x%E9y"});
  EXPECT_EQ(Value(settings, "name"), "x?y");
}
