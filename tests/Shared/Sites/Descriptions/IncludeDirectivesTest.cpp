#include "Shared/Sites/Descriptions/IncludeDirectives.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class IncludeDirectivesTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(site_.Join("site/parts"));
    Write("site/outer.htm", "[outer <!--#include file=\"parts\\inner.htm\"-->]");
    Write("site/parts/inner.htm", "inner");
    Write("site/self.htm", "<!--#include file=\"self.htm\"-->");
    Write("secret.txt", "secret");
    ::symlink(site_.Join("secret.txt").c_str(), site_.Join("site/link.htm").c_str());
  }

  void Write(const std::string& name, const std::string& text) { std::ofstream(site_.Join(name)) << text; }

  std::string Expand(const std::string& text) {
    return ExpandIncludeDirectives(ConstData(text), site_.Location("site"));
  }

  TemporaryDirectory site_;
};

TEST_F(IncludeDirectivesTest, NestedIncludesAreExpandedInPlace) {
  EXPECT_EQ(Expand("a<!--#include file=\"outer.htm\"-->b"), "a[outer inner]b");
  EXPECT_EQ(Expand("no directive <!--#include file=\"x\" -->"), "no directive <!--#include file=\"x\" -->");
}

TEST_F(IncludeDirectivesTest, OnlyFilesInsideTheSiteFolderAreRead) {
  for (const char* name : {"../secret.txt", "parts/../../secret.txt", "/etc/passwd", "\\etc\\passwd", "link.htm",
                           "missing.htm", "parts", "", "self.htm"}) {
    const std::string text = std::string("<!--#include file=\"") + name + "\"-->";
    EXPECT_THROW(Expand(text), IncludeDirectiveRefused) << name;
  }
}

}  // namespace
