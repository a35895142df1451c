#include "Shared/Sites/SiteIndex.h"

#include "Shared/Sites/SiteIdentity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

SiteIndexRow Row(std::uint32_t type, std::uint32_t id, std::optional<std::uint32_t> oldID, const char* name,
                 const char* url) {
  return SiteIndexRow{type, id, oldID, AutoUString<UTF8>(UTF8Ref(std::string_view(name))),
                      AutoUString<UTF8>(UTF8Ref(std::string_view(url)))};
}

constexpr const char* ActionSiteURL = "http://root:52311/cgi-bin/bfgather.exe/actionsite";

class SiteIndexTest : public ::testing::Test {
protected:
  void SetUp() override {
    index_.Build({Row(1, 4294967295u, std::nullopt, "ActionSite", ActionSiteURL),
                  Row(0, 5, 105, "Patches", "http://sync.example/cgi-bin/bfgather.exe/Patches"),
                  Row(3, 9, std::nullopt, "Custom", "http://root:52311/cgi-bin/bfgather.exe/CustomSite_Custom"),
                  Row(0, 6, std::nullopt, "Patches", "http://other.example/cgi-bin/bfgather.exe/Patches2")});
  }
  SiteIndex index_;
};

}  // namespace

TEST_F(SiteIndexTest, LooksUpByIdentifierNameAndOldIdentifier) {
  EXPECT_EQ(index_.GetSiteName(5).ToStdString(), "Patches");
  EXPECT_EQ(index_.GetSiteURL(4294967295u).Ref().ToStdString(), ActionSiteURL);
  // The later row of one name wins the name; both keep their identifiers.
  EXPECT_EQ(index_.GetSiteIDByName("Patches"), 6u);
  EXPECT_TRUE(index_.HasSiteID(5));
  EXPECT_TRUE(index_.HasSiteID(6));
  EXPECT_EQ(index_.GetSiteIDByOldID(105), 5u);
  EXPECT_EQ(index_.GetSiteIDByOldID(6), 6u);
  EXPECT_FALSE(index_.HasOldSiteID(5));

  // Custom sites are not entered.
  EXPECT_FALSE(index_.HasSiteID(9));
  EXPECT_FALSE(index_.HasSiteName("Custom"));

  EXPECT_THROW(index_.GetSiteIDByName("patches"), NoSuchSiteID);
  EXPECT_THROW(index_.GetSiteName(9), NoSuchSiteID);
  EXPECT_THROW(index_.GetSiteURL(9), NoSuchSiteID);
  EXPECT_THROW(index_.GetSiteIDByOldID(1), NoSuchSiteID);
}

TEST_F(SiteIndexTest, LooksUpURLsExactlyOrByEquivalence) {
  EXPECT_EQ(index_.FindSiteIDByURL("http://sync.example/cgi-bin/bfgather.exe/Patches"), 5u);
  // The same URL with an escaped letter in its path: same last eight bytes, equivalent.
  EXPECT_EQ(index_.FindSiteIDByURL("http://sync.example/cgi-bin/bf%67ather.exe/Patches"), 5u);
  EXPECT_EQ(index_.FindSiteIDByURL("http://sync.example/cgi-bin/bfgather.exe/patches"), std::nullopt);
  EXPECT_THROW(index_.GetSiteIDByURL("http://nowhere/x"), NoSuchSiteID);
}

TEST_F(SiteIndexTest, CustomAndOperatorSiteURLsResolveToTheirServersActionSite) {
  struct Case {
    const char* url;
    std::optional<std::uint32_t> expected;
  };
  const Case cases[] = {
      {"http://root:52311/cgi-bin/bfgather.exe/CustomSite_Custom", 4294967295u},
      {"http://root:52311/cgi-bin/bfgather.exe/opsite12", 4294967295u},
      {"http://root:52311/cgi-bin/bfgather.exe/opsite", 4294967295u},
      {"http://root:52311/cgi-bin/bfgather.exe/CustomSite", std::nullopt},
      {"http://root:52311/cgi-bin/bfgather.exe/customsite_Custom", std::nullopt},
      {"http://root:52311/cgi-bin/bfgather.exe/mailboxsite4", std::nullopt},
      {"http://elsewhere:52311/cgi-bin/bfgather.exe/opsite3", std::nullopt},
      {"http://root:52311", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(index_.FindSiteIDByURL(UTF8Ref(std::string_view(c.url))), c.expected) << c.url;
}

TEST(SiteIndex, ALearnedURLIsFoundDirectlyAfterwards) {
  SiteIndex index;
  index.Build({Row(1, 4294967295u, std::nullopt, "ActionSite", ActionSiteURL)});
  const UTF8Ref operatorSite("http://root:52311/cgi-bin/bfgather.exe/opsite7");
  EXPECT_EQ(index.GetSiteIDByURL(operatorSite), 4294967295u);
  EXPECT_TRUE(index.HasSiteURL(operatorSite));
  EXPECT_FALSE(index.HasSiteID(7));
}

TEST(SiteIndex, AnIndexOfCustomSitesAloneFindsNothing) {
  SiteIndex index;
  index.Build({Row(3, 9, std::nullopt, "Custom", "http://root:52311/cgi-bin/bfgather.exe/CustomSite_Custom")});
  EXPECT_EQ(index.FindSiteIDByURL("http://root:52311/cgi-bin/bfgather.exe/CustomSite_Custom"), std::nullopt);
  EXPECT_FALSE(index.HasSiteName("Custom"));
}
