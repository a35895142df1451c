#include "Relay/GatherService/SiteListingPropagation.h"

#include "Shared/Portable/Charsets/TextFiles.h"
#include "Shared/Portable/Files/FileLoop.h"
#include "Shared/Sites/Listings/StoreSiteListing.h"
#include "Shared/Store/Export/PublishSiteVersion.h"
#include "tests/Shared/Sites/SigningTestDatabase.h"

#include <gtest/gtest.h>
#include <openssl/obj_mac.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Records what the listing writer asks and reports, the way the gather state
// would keep it.
class RecordingSiteRecords : public PropagatedSiteRecords {
public:
  PropagatedSiteRecord GetSiteStatus(UTF8Ref siteURL) override {
    asked.push_back(std::string(siteURL.View()));
    return record;
  }
  void SuccessfulSiteGather(std::uint32_t siteID, UTF8Ref text, std::uint32_t version,
                            const ManyVersion& manyVersion, const FileLocation& location) override {
    reported.push_back(std::to_string(siteID) + " " + std::string(text.View()) + " " + std::to_string(version) +
                       " " + std::string(manyVersion.ToText().View()) + " " + std::string(location.Path().View()));
  }

  PropagatedSiteRecord record{9, ManyVersion(), FileLocation()};
  std::vector<std::string> asked;
  std::vector<std::string> reported;
};

class SiteListingPropagationTest : public SigningTestDatabase {
protected:
  void SetUp() override {
    SigningTestDatabase::SetUp();
    masthead = GetDatabaseMasthead(*connection_);
    folders_.webRoot = FileLocation(UTF8Ref(directory_.Join("wwwroot")));
    folders_.mirrorSitesRoot = FileLocation(UTF8Ref(directory_.Join("wwwroot/ovmirror/ruzozed")));
    folders_.gatherCache = FileLocation(UTF8Ref(directory_.Join("wwwroot/ovmirror/ruzozed/gathercache")));
    folders_.gatherCache.CreateDirectories();
  }
  // Stores this server's listing of a site with one file.
  void Store(const std::string& tag, std::int32_t version, const ManyVersion& manyVersion, const std::string& body) {
    const FileLocation files(UTF8Ref(directory_.Join("files")));
    files.CreateDirectories();
    WriteFileBytes(body, FileLocation(files, UTF8Ref("a.txt")));
    const std::string url = "http://site.test:52311/ruzozed/" + tag + "_3_" + std::to_string(version) + "/";
    FileListHeaderSet headers;
    headers.version = static_cast<std::uint32_t>(version);
    headers.sourceVersion = manyVersion;
    const std::vector<FileListEntry> entries = MakeFileListEntries(files, DateTime(), {}, manyVersion, UTF8Ref(url));
    const AutoX509 certificate = TestPKI::LoadCertificate("operator");
    const AutoEVPKey key = TestPKI::LoadKey("operator");
    const std::string listing = MakeSignedFileList(
        entries, headers, UTF8Ref(tag), {MessageSigner{certificate.get(), {NID_sha256}}}, key.get(), nullptr);
    const FileLocation archive(UTF8Ref(directory_.Join("archive")));
    WriteSiteArchive(files, DateTime(), {}, archive);
    StoreSiteListing(*connection_, UTF8Ref(tag), version, manyVersion, ConstData(listing),
                     ConstData(ReadFileBytes(archive)));
  }

  Masthead masthead;
  SiteListingFolders folders_;
  RecordingSiteRecords records_;
};

TEST_F(SiteListingPropagationTest, ANewListingIsWrittenReportedAndMarked) {
  Store("actionsite", 1, ManyVersion({0, 0, 0, 4}), "first");
  PropagateNewSiteListings(*connection_, masthead, folders_, records_);

  EXPECT_EQ(records_.asked, (std::vector<std::string>{"http://site.test:52311/cgi-bin/actionsite"}));
  const std::string folder = directory_.Join("wwwroot/ruzozed/actionsite_3_1");
  EXPECT_EQ(records_.reported, (std::vector<std::string>{"9 new version propagated 1 0,0,0,4 " + folder}));
  EXPECT_EQ(ReadFileBytes(FileLocation(UTF8Ref(folder + "/a.txt"))), "first");
  EXPECT_EQ(Value("SELECT SiteTag || ':' || ServerID || ':' || encode(ManyVersion, 'hex') FROM "
                  "SITE_LISTINGS_PROPAGATED"),
            "actionsite:3:00000000000000000000000000000004");
  EXPECT_FALSE(FileLoop(FileLocation(UTF8Ref(directory_.Join("wwwroot/Temp")))).HasCurrent());

  // Written once: the next pass finds nothing new.
  PropagateNewSiteListings(*connection_, masthead, folders_, records_);
  EXPECT_EQ(records_.asked.size(), 1u);
}

TEST_F(SiteListingPropagationTest, AListingTheSiteAlreadyHasIsMarkedWithoutWriting) {
  Store("actionsite", 1, ManyVersion({0, 0, 0, 4}), "first");
  records_.record.committedManyVersion = ManyVersion({0, 0, 0, 5});
  PropagateNewSiteListings(*connection_, masthead, folders_, records_);
  EXPECT_TRUE(records_.reported.empty());
  EXPECT_EQ(Value("SELECT count(*) FROM SITE_LISTINGS_PROPAGATED"), "1");
}

TEST_F(SiteListingPropagationTest, AListingThatCannotBeWrittenStaysUnmarked) {
  StoreSiteListing(*connection_, UTF8Ref("actionsite"), 1, ManyVersion({0, 0, 0, 4}), ConstData("no list"),
                   ConstData("no archive"));
  EXPECT_ANY_THROW(PropagateNewSiteListings(*connection_, masthead, folders_, records_));
  EXPECT_TRUE(records_.reported.empty());
  EXPECT_EQ(Value("SELECT count(*) FROM SITE_LISTINGS_PROPAGATED"), "0");
  EXPECT_FALSE(FileLoop(FileLocation(UTF8Ref(directory_.Join("wwwroot/ruzozed")))).HasCurrent());
}

}  // namespace
