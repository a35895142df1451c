#include "Shared/Portable/Charsets/TextEncodings.h"

#include "Shared/Portable/Charsets/EncodingNames.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEncodings, StartUpFixesTheContentAndSystemSetsByTheirCanonicalNames) {
  struct Case {
    std::string_view configured, content;
  } cases[] = {
      {"cp1252", "windows-1252"},
      {"utf8", "UTF-8"},
      {"Shift_JIS", "Shift_JIS"},
      // A set the library cannot open falls back to the default set.
      {"no-such-set", "windows-1252"},
      {"", "windows-1252"},
  };
  for (const Case& c : cases) {
    SetDeploymentTextEncodings(UTF8Ref(c.configured));
    EXPECT_EQ(ContentCharacterSetName().View(), c.content) << c.configured;
    EXPECT_EQ(DeploymentTextEncoding().View(), c.content) << c.configured;
    // The system set is the library's default, the configured legacy code page.
    EXPECT_EQ(SystemTextEncoding().View(), DefaultEncodingName().View());
    EXPECT_EQ(UTF8TextEncoding().View(), "UTF-8");
  }
}

}  // namespace
