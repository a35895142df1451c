#include "Shared/Portable/Registry/WindowsErrorText.h"

#include "Shared/Portable/Exceptions/WindowsError.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsErrorText, NamesTheCodeInHexadecimalFollowedByTheSystemsText) {
  const struct {
    std::uint32_t code;
    const char* prefix;
  } cases[] = {{5, "Windows Error 0x5%: "}, {0, "Windows Error 0x0%: "}, {500, "Windows Error 0x1f4%: "}};
  for (const auto& c : cases) {
    const std::string systemText = FormatWindowsErrorMessage(c.code, 0, nullptr).ToStdString();
    EXPECT_FALSE(systemText.empty());
    EXPECT_EQ(WindowsErrorText(c.code).ToStdString(), c.prefix + systemText);
  }
}

}  // namespace
