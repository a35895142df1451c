#include "Shared/Portable/Logging/OutputDebugStringLogWriter.h"

#include "Shared/Portable/Platform/ThreadName.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(OutputDebugStringLogWriter, TakesExactlyItsCategory) {
  OutputDebugStringLogWriter writer("debug");
  EXPECT_TRUE(writer.IsCategoryEnabled("debug"));
  EXPECT_FALSE(writer.IsCategoryEnabled("Debug"));
  EXPECT_FALSE(writer.IsCategoryEnabled("debug2"));
  EXPECT_FALSE(writer.IsCategoryEnabled("debu"));
  EXPECT_FALSE(writer.IsCategoryEnabled(""));
}

TEST(OutputDebugStringLogWriter, SendsThreadNameAndLineToStandardErrorAtOnce) {
  struct Case {
    const char* message;
    const char* text;  // returned and sent after the thread's name
  } cases[] = {
      {"hello", "hello\n"},
      {"already ended\n", "already ended\n"},
      {"two\nlines", "two\nlines\n"},
      {"", ""},
  };
  OutputDebugStringLogWriter writer("debug");
  const std::string prefix = CurrentThreadDisplayName().ToStdString() + " -- ";
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    const std::string returned = writer.FormatEntry("debug", std::string_view(c.message)).ToStdString();
    const std::string sent = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(returned, c.text) << c.message;
    EXPECT_EQ(sent, prefix + c.text) << c.message;
  }

  ::testing::internal::CaptureStderr();
  writer.WriteEntries({AutoUString<UTF8>(UTF8Ref("hello\n"))});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
