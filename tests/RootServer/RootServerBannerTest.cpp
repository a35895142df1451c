#include "RootServer/RootServerBanner.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <regex>
#include <string>

namespace {

TEST(RootServerBannerTest, NamesVersionBuildAndRunningSystem) {
  EXPECT_EQ(FormatRootServerBanner(UTF8Ref("1.2.3.4"), UTF8Ref("Linux 6.1.0 x86_64"), UTF8Ref("Linux 6.5.0 x86_64"))
                .Ref()
                .ToStdString(),
            "ORV Root Server version 1.2.3.4 built for Linux 6.1.0 x86_64 running on Linux 6.5.0 x86_64, starting");

  EXPECT_TRUE(std::regex_match(RootServerVersion().ToStdString(), std::regex(R"(\d+\.\d+\.\d+\.\d+)")))
      << RootServerVersion().ToStdString();
  utsname system{};
  ASSERT_EQ(::uname(&system), 0);
  EXPECT_EQ(RootServerRunningOn().Ref().ToStdString(),
            std::string(system.sysname) + " " + system.release + " " + system.machine);
  EXPECT_EQ(RootServerBuiltFor().ToStdString().rfind("Linux ", 0), 0u) << RootServerBuiltFor().ToStdString();
}

}  // namespace
