#include "Shared/Portable/Logging/AuditLogWriter.h"

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Settings/ConfigurationLocation.h"
#include "tests/Shared/Portable/Logging/LogFileTestSupport.h"
#include "tests/Shared/Portable/Net/IPAddressTestSupport.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>

namespace {

class AuditLogWriterTest : public TemporaryHive {
protected:
  static void SetClientSetting(const std::string& name, const std::string& text) {
    StoreValue(std::string(ClientSettingsKeyPath) + "\\" + name, "value", REG_SZ, TextBytes(text));
  }
  static LogEntries Entries(const std::string& text) { return LogEntries{AutoUString<UTF8>(UTF8Ref(text))}; }
  std::string AuditPath() const { return directory_.Join("server_audit.log"); }
  // The names of the archives in the directory.
  std::set<std::string> Archives() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("server_audit.") && name != "server_audit.log") names.insert(name);
    }
    return names;
  }
};

std::string MinuteStamp(const DateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04u%02u%02u%02u%02u", t.date.year, t.date.month, unsigned{t.date.day},
                unsigned{t.time.hour}, unsigned{t.time.minute});
  return text;
}

TEST_F(AuditLogWriterTest, TakesAuditAlwaysAndAuditSSLOnlyWhenVerbosityIsAll) {
  AuditLogWriter writer(directory_.Location(AuditFileName), 0);
  EXPECT_TRUE(writer.IsCategoryEnabled("audit"));
  EXPECT_FALSE(writer.IsCategoryEnabled("critical"));
  EXPECT_FALSE(writer.IsCategoryEnabled(""));
  EXPECT_FALSE(writer.IsCategoryEnabled("audit-ssl"));
  struct Case {
    const char* verbosity;
    bool enabled;
  } cases[] = {{"all", true}, {"All", false}, {"all ", false}, {"", false}, {"none", false}};
  for (const Case& c : cases) {
    SetClientSetting("_Kormant_Audit_Verbosity", c.verbosity);
    EXPECT_EQ(writer.IsCategoryEnabled("audit-ssl"), c.enabled) << c.verbosity;
    EXPECT_EQ(IsAuditSSLEnabled(), c.enabled) << c.verbosity;
  }
}

TEST_F(AuditLogWriterTest, SizeLimitSettingIsDecimalBytes) {
  EXPECT_EQ(ReadAuditLogSizeLimit(), 104'857'600u);
  struct Case {
    const char* text;
    std::uint64_t limit;
  } cases[] = {{"2048", 2048}, {"0", 0}, {"", 104'857'600}, {"10 MB", 104'857'600}};
  for (const Case& c : cases) {
    SetClientSetting("_Audit_Logging_LogMaxSize", c.text);
    EXPECT_EQ(ReadAuditLogSizeLimit(), c.limit) << c.text;
  }
}

TEST_F(AuditLogWriterTest, EntriesLoggedReachTheFileAsAuditLines) {
  {
    const LoggingThreadScope loggingThread;
    const LogWriterRegistration registration(
        std::make_unique<AuditLogWriter>(directory_.Location(AuditFileName), 0));
    ASSERT_TRUE(IsLogCategoryEnabled("audit"));
    LogLine("audit", 0, 2, "alice", 1, 2, 2, TestIPv4("192.0.2.10")) << "Computer " << 12345 << " deleted";
    LogLine("audit", 0, 2, "eve\r\n1", 4, 6, 4, std::nullopt) << "a|b\r\nforged";
    // A plain line in the audit category, and one in a category the writer refuses.
    LogLine("audit") << "plain\nforged";
    if (IsLogCategoryEnabled("debug")) LogLine("debug") << "never in the audit file";
  }
  EXPECT_EQ(MaskTimeStamps(ReadTestFile(AuditPath())),
            "1|<t>|INFO|alice|RESTAPI|COMPUTER|DELETE|192.0.2.10|Computer 12345 deleted\r\n"
            "1|<t>|INFO|eve\\r\\n1|||||a|b\\r\\nforged\r\n"
            "<t> -- plain\\nforged\r\n");
  // Only the owner may read what the audit file says.
  struct stat status {};
  ASSERT_EQ(::stat(AuditPath().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(AuditLogWriterTest, FileLargerThanTheLimitIsArchivedBeforeTheBatch) {
  AuditLogWriter writer(directory_.Location(AuditFileName), 10);
  writer.WriteEntries(Entries("0123456789"));
  // Exactly at the limit: kept.
  writer.WriteEntries(Entries("a"));
  EXPECT_TRUE(Archives().empty());
  EXPECT_EQ(ReadTestFile(AuditPath()), "0123456789a");

  const std::string before = MinuteStamp(DateTime::NowLocal());
  writer.WriteEntries(Entries("b"));
  const std::string after = MinuteStamp(DateTime::NowLocal());
  EXPECT_EQ(ReadTestFile(AuditPath()), "b");
  const std::set<std::string> archives = Archives();
  ASSERT_EQ(archives.size(), 1u);
  const std::string name = *archives.begin();
  EXPECT_TRUE(name == "server_audit." + before + ".log" || name == "server_audit." + after + ".log") << name;
  EXPECT_EQ(ReadTestFile(directory_.Join(name)), "0123456789a");
  struct stat status {};
  ASSERT_EQ(::stat(AuditPath().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(AuditLogWriterTest, ArchivesWithinOneMinuteGetNumberedNames) {
  // Archives made across a change of minute carry two stamps; try again then.
  for (int attempt = 0; attempt < 3; ++attempt) {
    for (const std::string& name : Archives()) std::filesystem::remove(directory_.Join(name));
    const std::string before = MinuteStamp(DateTime::NowLocal());
    for (const char* content : {"first", "second", "third"}) {
      WriteTestFile(AuditPath(), content);
      ArchiveAuditFile(directory_.Location(AuditFileName));
    }
    if (MinuteStamp(DateTime::NowLocal()) != before) continue;
    const std::string stem = directory_.Join("server_audit." + before);
    EXPECT_EQ(Archives(), (std::set<std::string>{"server_audit." + before + ".log",
                                                 "server_audit." + before + "_2.log",
                                                 "server_audit." + before + "_3.log"}));
    EXPECT_EQ(ReadTestFile(stem + ".log"), "first");
    EXPECT_EQ(ReadTestFile(stem + "_2.log"), "second");
    EXPECT_EQ(ReadTestFile(stem + "_3.log"), "third");
    EXPECT_FALSE(std::filesystem::exists(AuditPath()));
    return;
  }
  FAIL() << "the minute changed during every attempt";
}

TEST_F(AuditLogWriterTest, LimitZeroNeverArchives) {
  AuditLogWriter writer(directory_.Location(AuditFileName), 0);
  for (int batch = 0; batch < 3; ++batch) writer.WriteEntries(Entries(std::string(100, 'x')));
  EXPECT_TRUE(Archives().empty());
  EXPECT_EQ(ReadTestFile(AuditPath()).size(), 300u);
}

}  // namespace
