#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

TEST(LogRequirementFailure, WritesOneCriticalLineWhenCriticalIsEnabled) {
  auto* writer = new RecordingLogWriter({"critical"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};

  LogRequirementFailure("E:\\src\\Relay\\DownloadState.cpp", 210, "x > 0");
  // The line number is plain digits, whatever the user's locale groups.
  LogRequirementFailure("/src/Relay/DownloadState.cpp", 12345, "false");
  EXPECT_EQ(writer->Formatted(), (Texts{"REQUIREMENT FAILURE: x > 0 (DownloadState.cpp:210)",
                                        "REQUIREMENT FAILURE: false (DownloadState.cpp:12345)"}));

  EXPECT_THROW(ThrowRequirementFailure("E:\\src\\Relay\\DownloadState.cpp", 210, "x > 0"), RequirementFailure);
  ASSERT_EQ(writer->Formatted().size(), 3u);
  EXPECT_EQ(writer->Formatted()[2], "REQUIREMENT FAILURE: x > 0 (DownloadState.cpp:210)");
}

TEST(LogRequirementFailure, WritesNothingWhenCriticalIsNotEnabled) {
  auto* writer = new RecordingLogWriter({"debug"});
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  {
    // No logging thread: nothing is enabled, the failure still throws.
    LogRequirementFailure("DownloadState.cpp", 210, "x > 0");
    EXPECT_THROW(ThrowRequirementFailure("DownloadState.cpp", 210, "x > 0"), RequirementFailure);
  }
  {
    // A running logging thread, but no writer takes "critical".
    const LoggingThreadScope loggingThread;
    LogRequirementFailure("DownloadState.cpp", 210, "x > 0");
    EXPECT_THROW(ThrowRequirementFailure("DownloadState.cpp", 210, "x > 0"), RequirementFailure);
  }
  EXPECT_TRUE(writer->Formatted().empty());
}

}  // namespace
