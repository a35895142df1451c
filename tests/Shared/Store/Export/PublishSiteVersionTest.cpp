#include "Shared/Store/Export/PublishSiteVersion.h"

#include "Shared/Database/ODBCException.h"
#include "Shared/Portable/Archives/ExtractArchive.h"
#include "Shared/Portable/Charsets/TextFiles.h"
#include "Shared/Portable/Files/FileLoop.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Sites/ServerSigningCertificates.h"
#include "tests/Shared/Sites/SigningTestDatabase.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class PublishSiteVersionTest : public SigningTestDatabase {
protected:
  void SetUp() override {
    SigningTestDatabase::SetUp();
    StoreCertificate("site");
    masthead = GetDatabaseMasthead(*connection_);
    site_ = FileLocation(UTF8Ref(directory_.Join("site")));
    site_.CreateDirectory();
    key_ = TestPKI::LoadKey("operator");
    certificate_ = TestPKI::LoadCertificate("operator");
  }

  void Write(const std::string& name, const std::string& bytes) {
    WriteFileBytes(bytes, FileLocation(site_, UTF8Ref(name)));
  }
  void Publish(const FileVersionMap& versions, const ManyVersion& source) {
    PublishSiteVersion(UTF8Ref("actionsite"), site_, *connection_, masthead, epoch_, versions, source,
                       SiteSigningMaterial{certificate_.get(), key_.get(), chain_.Get()});
  }
  // The published archive, extracted; the names of its entries.
  std::set<std::string> ArchiveNames() {
    const FileLocation archive(UTF8Ref(directory_.Join("fullsite")));
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref("SELECT Fullsite FROM SITE_LISTINGS"));
    EXPECT_TRUE(statement.Fetch());
    WriteFileBytes(statement.GetBinaryColumn(1).ToStdString(), archive);
    const FileLocation out(UTF8Ref(directory_.Join("extracted")));
    out.CreateDirectory();
    ExtractArchive(archive, out, 0);
    std::set<std::string> names;
    for (FileLoop loop(out); loop.HasCurrent(); loop.Next()) names.insert(std::string(loop.CurrentName().View()));
    EXPECT_EQ(ReadFileBytes(FileLocation(out, UTF8Ref("a.txt"))), "alpha");
    return names;
  }

  Masthead masthead;
  FileLocation site_;
  AutoEVPKey key_;
  AutoX509 certificate_;
  AutoX509Stack chain_;
  DateTime epoch_{1'600'000'000'000'000, TimeZone(0)};
};

TEST_F(PublishSiteVersionTest, StoresASignedListingAndArchiveOfTheDirectoryUnderTheNextVersion) {
  Write("b.txt", "bravo");
  Write("a.txt", "alpha");
  FileLocation(site_, UTF8Ref("sub")).CreateDirectory();
  const ManyVersion source({0, 0, 0, 7});
  FileVersionMap versions;
  versions["a.txt"] = FileVersionRecord{ManyVersion({0, 0, 0, 2}), ManyVersion({0, 0, 0, 5}), 1'700'000'000'000'000};
  Publish(versions, source);

  EXPECT_EQ(Value("SELECT SiteTag || ':' || OriginServerID || ':' || Version || ':' || encode(ManyVersion, 'hex') "
                  "FROM SITE_LISTINGS"),
            "actionsite:3:1:00000000000000000000000000000007");
  const std::string listing = Value("SELECT convert_from(Listing, 'UTF8') FROM SITE_LISTINGS");
  EXPECT_NE(listing.find("multipart/signed"), std::string::npos);
  for (const char* line :
       {"Version: 1\r\n", "FullSiteURL: http://site.test:52311/ruzozed/actionsite_3_1/__fullsite\r\n",
        "SiteDiffBaseURL: http://site.test:52311/ruzozed/actionsite_3_1/__diffsite\r\n", "SiteDiffList: 11111\r\n",
        "URL: http://site.test:52311/ruzozed/actionsite_3_1/a.txt\r\n",
        "URL: http://site.test:52311/ruzozed/actionsite_3_1/b.txt\r\n", "Size: 5\r\n",
        // a.txt's own versions; b.txt has no record and takes the source versions.
        "Creation-versions: 0,0,0,2\r\n", "Modification-versions: 0,0,0,5\r\n", "Creation-versions: 0,0,0,7\r\n"})
    EXPECT_NE(listing.find(line), std::string::npos) << line;
  EXPECT_LT(listing.find("a.txt"), listing.find("b.txt"));
  EXPECT_EQ(listing.find("sub"), std::string::npos);
  EXPECT_EQ(ArchiveNames(), (std::set<std::string>{"a.txt", "b.txt"}));

  Publish({}, source);
  EXPECT_EQ(Value("SELECT count(*) || ':' || max(Version) FROM SITE_LISTINGS"), "1:2");
  EXPECT_NE(Value("SELECT convert_from(Listing, 'UTF8') FROM SITE_LISTINGS").find("/ruzozed/actionsite_3_2/a.txt"),
            std::string::npos);
}

TEST_F(PublishSiteVersionTest, AnEmptyDirectoryIsStillPublished) {
  Publish({}, ManyVersion({1}));
  EXPECT_EQ(Value("SELECT Version FROM SITE_LISTINGS"), "1");
  EXPECT_EQ(Value("SELECT position('Type: FILE' in convert_from(Listing, 'UTF8')) FROM SITE_LISTINGS"), "0");
}

TEST_F(PublishSiteVersionTest, AFailureStoresNothing) {
  Write("a.txt", "alpha");
  Run("DELETE FROM DBINFO");
  EXPECT_THROW(Publish({}, ManyVersion({1})), NothingReturnedFromQuery);
  EXPECT_EQ(Value("SELECT count(*) FROM SITE_LISTINGS"), "0");
}

}  // namespace
