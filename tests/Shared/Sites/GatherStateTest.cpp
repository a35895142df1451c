#include "Shared/Sites/GatherState.h"

#include "Shared/Portable/Charsets/TextFiles.h"
#include "Shared/Portable/Grammar/TimeParsing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 2024-03-05 06:07:08.000009 UTC.
constexpr std::int64_t RequestTime = 1709618828000009;

class GatherStateTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ = FileLocation::CreateTemporaryDirectory(FileLocation::TemporaryDirectory(), "gst");
    file_ = FileLocation(folder_, "GatherState.xml");
  }
  void TearDown() override { folder_.DeleteExistingTree(); }

  void WriteFile(const std::string& text) const { WriteFileBytes(text, file_); }
  std::string FileText() const { return ReadFileBytes(file_); }
  std::string Site(const std::string& attributes, const std::string& text = "") const {
    return "<SiteStatus " + attributes + " LastRequestedTime=\"Tue, 05 Mar 2024 06:07:08 +0000\">" + text +
           "</SiteStatus>";
  }
  std::string Document(const std::string& sites, const std::string& root = "GatherStatus") const {
    return "<?xml version=\"1.0\"?><" + root + " ActionSiteEpoch=\"Mon, 01 Jan 2024 00:00:00 +0000\">" + sites +
           "</" + root + ">";
  }

  FileLocation folder_;
  FileLocation file_;
  GatherStateMap state_;
  DateTime epoch_ = ParseDateTime("Sun, 02 Jun 2019 10:00:00 +0000");
};

TEST_F(GatherStateTest, NoFileEmptiesTheStateAndKeepsTheEpoch) {
  state_[1].committedVersion = 4;
  const DateTime before = epoch_;
  ReadGatherState(file_, state_, epoch_);
  EXPECT_TRUE(state_.empty());
  EXPECT_TRUE(epoch_.Equals(before));
}

TEST_F(GatherStateTest, WritesTheLayoutWithCarriageReturnLineFeeds) {
  SiteGatherState& site = state_[12];
  site.committedLocation = FileLocation(UTF8Ref("/var/sites/a&b"));
  site.committedVersion = 7;
  site.committedManyVersion = ManyVersion{1, 0, 2};
  site.status = GatherStatus::Complete;
  site.lastRequestedTime = RequestTime;
  site.message = AutoUString<UTF8>(UTF8Ref("done <ok>"));
  state_[3].lastRequestedTime = 0;
  WriteGatherState(file_, state_, ParseDateTime("Mon, 01 Jan 2024 00:00:00 +0000"));
  EXPECT_EQ(FileText(),
            "<?xml version=\"1.0\"?>\r\n"
            "<GatherStatus ActionSiteEpoch=\"Mon, 01 Jan 2024 00:00:00 +0000\">\r\n"
            "\t<SiteStatus SiteID=\"3\" CommittedLocation=\"\" CommittedVersion=\"0\" CommittedManyVersion=\"\" "
            "Status=\"GatherPending\" LastRequestedTime=\"Thu, 01 Jan 1970 00:00:00 +0000\"></SiteStatus>\r\n"
            "\t<SiteStatus SiteID=\"12\" CommittedLocation=\"/var/sites/a&amp;b\" CommittedVersion=\"7\" "
            "CommittedManyVersion=\"1,0,2\" Status=\"GatherComplete\" "
            "LastRequestedTime=\"Tue, 05 Mar 2024 06:07:08 +0000\">done &lt;ok&gt;</SiteStatus>\r\n"
            "</GatherStatus>");
}

TEST_F(GatherStateTest, AnEmptyStateKeepsTheRootOnOneLine) {
  WriteGatherState(file_, state_, DateTime());
  EXPECT_EQ(FileText(),
            "<?xml version=\"1.0\"?>\r\n<GatherStatus ActionSiteEpoch=\"Thu, 01 Jan 1970 00:00:00 +0000\"></GatherStatus>");
}

TEST_F(GatherStateTest, WrittenStateReadsBackWithPendingTurnedIntoError) {
  SiteGatherState& complete = state_[5];
  complete.committedLocation = FileLocation(folder_, "5");
  complete.committedVersion = 9;
  complete.committedManyVersion = ManyVersion{0, 3};
  complete.status = GatherStatus::Complete;
  complete.lastRequestedTime = RequestTime;
  SiteGatherState& pending = state_[6];
  pending.status = GatherStatus::Pending;
  pending.lastRequestedTime = RequestTime;
  pending.message = AutoUString<UTF8>(UTF8Ref("waiting"));
  const DateTime written = ParseDateTime("Mon, 01 Jan 2024 00:00:00 +0000");
  WriteGatherState(file_, state_, written);

  GatherStateMap read;
  ReadGatherState(file_, read, epoch_, folder_);
  EXPECT_TRUE(epoch_.Equals(written));
  ASSERT_EQ(read.size(), 2u);
  const SiteGatherState& a = read.at(5);
  EXPECT_EQ(a.committedLocation, complete.committedLocation);
  EXPECT_EQ(a.committedVersion, 9u);
  EXPECT_EQ(a.expectedVersion, 9u);
  EXPECT_EQ(a.committedManyVersion, complete.committedManyVersion);
  EXPECT_EQ(a.manyVersionChecksum, complete.committedManyVersion.Checksum());
  EXPECT_EQ(a.status, GatherStatus::Complete);
  // The file keeps whole seconds.
  EXPECT_EQ(a.lastRequestedTime, RequestTime - 9);
  const SiteGatherState& b = read.at(6);
  EXPECT_EQ(b.status, GatherStatus::Error);
  EXPECT_EQ(b.message.Ref().View(), "waiting (Relay/RootServer shutdown while in GatherPending state.)");
  EXPECT_TRUE(b.committedManyVersion.IsZero());
  EXPECT_EQ(b.manyVersionChecksum, 0u);
}

TEST_F(GatherStateTest, StatusAndAttributesAsRead) {
  struct Case {
    const char* attributes;
    const char* text;
    GatherStatus status;
    const char* message;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"Status=\"GatherComplete\" CommittedVersion=\"4\"", "dropped", GatherStatus::Complete, "", 4},
      {"Status=\"GatherError\" CommittedVersion=\"4\" ExpectedVersion=\"6\"", "failed", GatherStatus::Error,
       "failed", 6},
      {"Status=\"Sideways\"", "x", GatherStatus::Error, "x (Unrecognized gather state treated as GatherError.)", 0},
      {"", "", GatherStatus::Error, " (Unrecognized gather state treated as GatherError.)", 0},
      {"Status=\"GatherError\" Status=\"GatherComplete\" status=\"GatherError\" Other=\"1\"", "t",
       GatherStatus::Complete, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    WriteFile(Document(Site(std::string("SiteID=\"8\" ") + c.attributes, c.text)));
    state_.clear();
    ReadGatherState(file_, state_, epoch_);
    ASSERT_EQ(state_.size(), 1u);
    const SiteGatherState& site = state_.at(8);
    EXPECT_EQ(site.status, c.status);
    EXPECT_EQ(site.message.Ref().View(), c.message);
    EXPECT_EQ(site.expectedVersion, c.expected);
    EXPECT_EQ(site.lastRequestedTime, 1709618828000000);
  }
}

TEST_F(GatherStateTest, ARootNameInOtherCaseIsRead) {
  WriteFile(Document(Site("SiteID=\"1\" Status=\"GatherComplete\""), "gatherstatus"));
  ReadGatherState(file_, state_, epoch_);
  EXPECT_EQ(state_.size(), 1u);
  EXPECT_TRUE(epoch_.Equals(ParseDateTime("Mon, 01 Jan 2024 00:00:00 +0000")));
}

TEST_F(GatherStateTest, ADamagedFileResetsEverything) {
  const std::string cases[] = {
      Document(Site("SiteID=\"1\"") + Site("SiteID=\"1\"")),
      Document(Site("SiteID=\"1\""), "GatherState"),
      Document("<SiteStatus SiteID=\"1\"></SiteStatus>"),
      Document("<SiteStatus SiteID=\"1\" LastRequestedTime=\"yesterday\"></SiteStatus>"),
      Document(Site("SiteID=\"1\" CommittedLocation=\"/etc\"")),
      Document(Site("SiteID=\"1\" CommittedLocation=\"" + folder_.Path().ToStdString() + "/../x\"")),
      "",
      "<?xml version=\"1.0\"?><GatherStatus><SiteStatus",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    state_[77].committedVersion = 1;
    epoch_ = ParseDateTime("Sun, 02 Jun 2019 10:00:00 +0000");
    WriteFile(text);
    ReadGatherState(file_, state_, epoch_, folder_);
    EXPECT_TRUE(state_.empty());
    EXPECT_TRUE(epoch_.Equals(DateTime()));
  }
}

TEST_F(GatherStateTest, AFailedWriteLeavesTheOldFile) {
  WriteFile("old");
  state_[1].message = AutoUString<UTF8>(UTF8Ref("x"));
  EXPECT_ANY_THROW(WriteGatherState(FileLocation(folder_, "missing/GatherState.xml"), state_, DateTime()));
  EXPECT_EQ(FileText(), "old");
  WriteGatherState(file_, state_, DateTime());
  EXPECT_NE(FileText(), "old");
}

}  // namespace
