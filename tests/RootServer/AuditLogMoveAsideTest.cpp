#include "RootServer/AuditLogMoveAside.h"

#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct LineCase {
  const char* line;
  bool olderForm;
};

TEST(AuditLogMoveAsideTest, OnlyTheOlderEntryFormIsRecognised) {
  const LineCase cases[] = {
      {"Tue, 02 Jan 2024 10:00:00 +0000 -- ORV Root Server version 9.5 starting", true},
      {"Wednesday, 31 December 1999 23:59 -- x", true},
      {"Tue, 02 Jan 2024  --  ", true},
      {"", false},
      {"1|Tue, 02 Jan 2024 10:00:00 +0000|INFO|||||ORV Root Server shutting down", false},
      {"Tue, 02 Jan 2024 10:00:00 +0000 - no double dash", false},
      {"tue, 02 Jan 2024 10:00:00 -- lower-case weekday", false},
      {"Tue, 2 Jan 2024 10:00:00 -- one-digit day", false},
      {"Tue, 02 JAN 2024 10:00:00 -- upper-case month", false},
      {"Tue, 02 Jan 24 10:00:00 -- two-digit year", false},
      {"Tue 02 Jan 2024 10:00:00 -- no comma", false},
  };
  for (const LineCase& c : cases) EXPECT_EQ(IsOlderFormAuditLine(UTF8Ref(std::string_view(c.line))), c.olderForm) << c.line;
}

class AuditLogMoveAsideFileTest : public ::testing::Test {
protected:
  void Write(const std::string& content) const {
    std::ofstream(directory_.Join("server_audit.log"), std::ios::binary) << content;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_.Path()))
      names.push_back(entry.path().filename().string());
    return names;
  }
  std::string Read(const std::string& name) const {
    std::ifstream file(directory_.Join(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  bool MoveAside() const { return MoveAsideOlderFormAuditLog(directory_.Location("server_audit.log")); }

  TemporaryDirectory directory_;
};

TEST_F(AuditLogMoveAsideFileTest, AnOlderFormFileIsMovedAsideWithAMinuteStamp) {
  const std::string older = "Tue, 02 Jan 2024 10:00:00 +0000 -- first\r\nTue, 02 Jan 2024 10:01:00 +0000 -- second\r\n";
  Write(older);
  EXPECT_TRUE(MoveAside());
  const std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 1u);
  // "server_audit." + yyyymmddhhmm + ".log"
  EXPECT_EQ(names[0].size(), std::string("server_audit.202401021000.log").size()) << names[0];
  EXPECT_EQ(names[0].rfind("server_audit.", 0), 0u) << names[0];
  EXPECT_EQ(Read(names[0]), older);
}

TEST_F(AuditLogMoveAsideFileTest, ACurrentFormEmptyOrMissingFileStays) {
  EXPECT_FALSE(MoveAside());
  EXPECT_TRUE(Names().empty());

  for (const std::string& content : {std::string(), std::string("\r\nTue, 02 Jan 2024 10:00:00 -- later line\r\n"),
                                    std::string("1|Tue, 02 Jan 2024 10:00:00 +0000|INFO|||||started\r\n")}) {
    Write(content);
    EXPECT_FALSE(MoveAside()) << content;
    EXPECT_EQ(Names(), std::vector<std::string>{"server_audit.log"});
    EXPECT_EQ(Read("server_audit.log"), content);
  }
}

}  // namespace
