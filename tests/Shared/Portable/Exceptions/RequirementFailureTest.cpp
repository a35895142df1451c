#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>

namespace {

std::string MessageOf(const char* path, std::uint32_t line, const char* condition) {
  try {
    ThrowRequirementFailure(path, line, condition);
  } catch (const RequirementFailure& e) {
    return e.GetMessage().ToStdString();
  }
  ADD_FAILURE() << "no RequirementFailure thrown";
  return {};
}

TEST(RequirementFailure, FileNameIsWhatFollowsTheLastSeparator) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"E:\\src\\Relay\\DownloadState.cpp", "DownloadState.cpp"},
      {"/work/src/Relay/DownloadState.cpp", "DownloadState.cpp"},
      {"src\\mixed/Name.cpp", "Name.cpp"},
      {"src/mixed\\Name.cpp", "Name.cpp"},
      {"DownloadState.cpp", "DownloadState.cpp"},
      {"src/", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SourceFileNameOf(c.path).ToStdString(), c.name) << c.path;
}

TEST(RequirementFailure, MessageNamesFileLineAndCondition) {
  EXPECT_EQ(MessageOf("E:\\src\\Relay\\DownloadState.cpp", 210, "x > 0"),
            "Requirement failure at DownloadState.cpp: 210 (x > 0)");
  EXPECT_EQ(MessageOf("NoSeparator.cpp", 7, "false"), "Requirement failure at NoSeparator.cpp: 7 (false)");
}

// Sets LC_ALL for the life of the object; the user's locale is read from it.
class ScopedLocaleEnvironment {
public:
  explicit ScopedLocaleEnvironment(const char* name) {
    if (const char* old = std::getenv("LC_ALL")) old_ = old;
    setenv("LC_ALL", name, 1);
  }
  ~ScopedLocaleEnvironment() {
    if (old_)
      setenv("LC_ALL", old_->c_str(), 1);
    else
      unsetenv("LC_ALL");
  }

private:
  std::optional<std::string> old_;
};

bool LocaleIsInstalled(const char* name) {
  const locale_t locale = newlocale(LC_ALL_MASK, name, locale_t(nullptr));
  if (!locale) return false;
  freelocale(locale);
  return true;
}

TEST(RequirementFailure, LineIsWrittenAsTheUsersLocaleWritesNumbers) {
  if (!LocaleIsInstalled("en_US.UTF-8")) GTEST_SKIP() << "the locale en_US.UTF-8 is not installed";
  const ScopedLocaleEnvironment english("en_US.UTF-8");
  EXPECT_EQ(MessageOf("E:\\src\\Relay\\DownloadState.cpp", 1234, "x > 0"),
            "Requirement failure at DownloadState.cpp: 1,234 (x > 0)");
}

TEST(RequirementFailure, RequireMacroThrowsOnlyWhenTheConditionFails) {
  const int x = 0;
  EXPECT_NO_THROW(ORV_REQUIRE(x == 0));
  try {
    ORV_REQUIRE(x > 0);
    ADD_FAILURE() << "ORV_REQUIRE passed a false condition";
  } catch (const RequirementFailure& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind("Requirement failure at RequirementFailureTest.cpp: ", 0), 0u) << message;
    EXPECT_NE(message.find(" (x > 0)"), std::string::npos) << message;
  }
}

}  // namespace
