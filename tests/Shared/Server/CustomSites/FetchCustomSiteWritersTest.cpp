#include "Shared/Server/CustomSites/FetchCustomSiteWriters.h"

#include "Shared/Server/SignedData/SignedDataVerifier.h"
#include "tests/Shared/Server/SignedRowDatabaseTest.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// One CUSTOM_SITE_WRITERS row; the authorizers and certificate are SQL
// literals.
struct WriterRow {
  std::string site;
  int userID = 0;
  int isOwner = 0;
  int serverID = 1;
  std::string masterOperator = "NULL";
  std::string owner = "NULL";
  std::string certificate = "NULL";
  int isDeleted = 0;
};

class FetchCustomSiteWritersTest : public SignedRowDatabaseTest {
protected:
  void AddWriter(const WriterRow& row, const std::string& signedData = "NULL") {
    const auto n = [](int value) { return std::to_string(value); };
    Run("INSERT INTO CUSTOM_SITE_WRITERS (Sitename, UserID, IsOwner, AuthorizingMasterOperatorID, "
        "AuthorizingOwnerID, Certificate, SupportingCerts, SignedData, IsDeleted, ServerID) VALUES ('" + row.site +
        "', " + n(row.userID) + ", " + n(row.isOwner) + ", " + row.masterOperator + ", " + row.owner + ", " +
        row.certificate + ", NULL, " + signedData + ", " + n(row.isDeleted) + ", " + n(row.serverID) + ")");
  }
  CustomSiteWritersMap Fetch(bool verify) {
    CustomSiteWritersMap writers;
    writers[CustomSiteName(UTF8Ref("stale"))];
    FetchCustomSiteWriterMap(*loader_, verify, writers, *connection_);
    return writers;
  }
  static const CustomSiteWriterEntry& Writer(const CustomSiteWritersMap& writers, std::string_view site,
                                             std::string_view name) {
    return writers.at(CustomSiteName(UTF8Ref(site))).at(AutoUString<UTF8>(UTF8Ref(name)));
  }
};

}  // namespace

TEST_F(FetchCustomSiteWritersTest, LiveRowsOfLiveOperatorsBySiteAndOperatorName) {
  AddOperator(1, "Alice");
  AddOperator(2, "bob");
  AddOperator(3, "gone", 1);
  AddWriter({.site = "Tools", .userID = 1, .isOwner = 1, .serverID = 3, .masterOperator = "9",
             .certificate = "'CERT'"});
  AddWriter({.site = "Tools", .userID = 2, .serverID = 3, .owner = "1"});
  AddWriter({.site = "Tools", .userID = 2, .serverID = 4, .isDeleted = 1});
  AddWriter({.site = "Tools", .userID = 3, .serverID = 3});
  AddWriter({.site = "Other", .userID = 1, .serverID = 3});

  const CustomSiteWritersMap writers = Fetch(false);
  ASSERT_EQ(writers.size(), 2u);
  EXPECT_EQ(writers.at(CustomSiteName(UTF8Ref("TOOLS"))).size(), 2u);

  // Site and operator names match in any letter case.
  const CustomSiteWriterEntry& alice = Writer(writers, "tools", "ALICE");
  EXPECT_EQ(alice.site.Name().View(), "Tools");
  EXPECT_EQ(alice.operatorName.Ref().View(), "Alice");
  ASSERT_EQ(alice.grants.size(), 1u);
  const CustomSiteWriterGrant& grant = alice.grants.at(3);
  EXPECT_EQ(grant.isOwner, 1);
  EXPECT_EQ(grant.authorizingMasterOperatorID, std::optional<std::int32_t>(9));
  EXPECT_FALSE(grant.authorizingOwnerID);
  EXPECT_EQ(grant.certificate.Ref().View(), "CERT");
  EXPECT_TRUE(grant.supportingCerts.Empty());

  // The deleted row of server 4 is left out.
  const CustomSiteWriterEntry& bob = Writer(writers, "Tools", "bob");
  ASSERT_EQ(bob.grants.size(), 1u);
  EXPECT_EQ(bob.grants.at(3).authorizingOwnerID, std::optional<std::int32_t>(1));
  EXPECT_EQ(Writer(writers, "Other", "alice").grants.count(3), 1u);
}

TEST_F(FetchCustomSiteWritersTest, RowsOfOneSiteAndOperatorKeepOnlyTheRowReadLast) {
  AddOperator(1, "Alice");
  AddWriter({.site = "Tools", .userID = 1, .isOwner = 1, .serverID = 1});
  AddWriter({.site = "Tools", .userID = 1, .isOwner = 0, .serverID = 2});
  const CustomSiteWritersMap writers = Fetch(false);
  EXPECT_EQ(Writer(writers, "Tools", "Alice").grants.size(), 1u);
}

TEST_F(FetchCustomSiteWritersTest, SignedRowsAreCheckedAgainstTheirKeyFields) {
  AddOperator(1, "Alice");
  const CustomSiteName tools(UTF8Ref("Tools"));
  const SignedFieldMap fields{
      {0, Digest([&](DataWriter& writer) {
         WriteSizedUString(writer, tools.Name());
         WriteSizedUString(writer, tools.StoreName());
       })},
      {1, IntDigest(1)},
      {2, FlagDigest(false)},
      {3, FlagDigest(true)},
      {4, OptionalIntDigest(9)},
      {5, OptionalIntDigest(std::nullopt)},
  };
  AddWriter({.site = "Tools", .userID = 1, .isOwner = 1, .masterOperator = "9"}, SignedLiteral(fields));
  EXPECT_EQ(Writer(Fetch(true), "Tools", "Alice").grants.size(), 1u);

  Run("UPDATE CUSTOM_SITE_WRITERS SET AuthorizingMasterOperatorID = 8");
  try {
    Fetch(true);
    ADD_FAILURE() << "a changed row was accepted";
  } catch (const SignedDataVerificationFailure& failure) {
    EXPECT_STREQ(failure.what(), "SignedDataVerificationFailure in data type 'CUSTOM_SITE_WRITERS' object 'site: "
                                 "Tools user: 1 isOwner: 1' attribute 'authorizingMasterOperatorID'");
  }
}
