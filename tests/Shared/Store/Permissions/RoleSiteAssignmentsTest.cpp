#include "Shared/Store/Permissions/RoleSiteAssignments.h"

#include "Shared/Store/Permissions/SitePermissionLevel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const SiteIdentity externalSite(DatabaseSiteID{7});
const SiteIdentity customSite(CustomSiteName(UTF8Ref("Patches")));

}  // namespace

TEST(RoleSiteAssignmentsTest, AccessTestsReadTheSitesCode) {
  RoleSiteAssignments sites;
  sites.Set(externalSite, RoleSiteAccess::Owner);
  sites.Set(customSite, RoleSiteAccess::Reader);

  EXPECT_TRUE(sites.IsOwner(externalSite));
  EXPECT_FALSE(sites.IsWriter(externalSite));
  EXPECT_TRUE(sites.IsReader(customSite));
  // The name of a custom site is matched without regard to case.
  EXPECT_TRUE(sites.Contains(SiteIdentity(CustomSiteName(UTF8Ref("PATCHES")))));

  sites.Set(externalSite, RoleSiteAccess::Writer);
  EXPECT_TRUE(sites.IsWriter(externalSite));
  EXPECT_FALSE(sites.IsOwner(externalSite));
}

TEST(RoleSiteAssignmentsTest, UnlistedSiteIsNotInTheRole) {
  RoleSiteAssignments sites;
  sites.Set(externalSite, RoleSiteAccess::Reader);
  sites.Remove(externalSite);
  sites.Remove(customSite);  // never listed: nothing happens

  EXPECT_FALSE(sites.Contains(externalSite));
  EXPECT_THROW(sites.IsOwner(externalSite), SiteIDNotInRole);
  EXPECT_THROW(sites.IsReader(customSite), SiteIDNotInRole);
  EXPECT_THROW(sites.IsWriter(SiteIdentity(UserID{AutoUString<UTF8>(UTF8Ref("bob"))})), SiteIDNotInRole);
}

TEST(RoleSiteAssignmentsTest, EqualWhenTheSameSitesHaveTheSameCodes) {
  RoleSiteAssignments a;
  RoleSiteAssignments b;
  a.Set(externalSite, RoleSiteAccess::Reader);
  a.Set(customSite, RoleSiteAccess::Owner);
  b.Set(customSite, RoleSiteAccess::Owner);
  b.Set(externalSite, RoleSiteAccess::Reader);
  EXPECT_EQ(a, b);

  b.Set(externalSite, RoleSiteAccess::Writer);
  EXPECT_NE(a, b);
  b.Remove(externalSite);
  EXPECT_NE(a, b);
  b.Set(SiteIdentity(DatabaseSiteID{8}), RoleSiteAccess::Reader);
  EXPECT_NE(a, b);
}

TEST(SitePermissionLevelTest, NamesAndLevels) {
  struct Case {
    int level;
    const char* name;
  };
  for (const Case& c : {Case{0, "None"}, Case{1, "Reader"}, Case{2, "Writer"}, Case{3, "Owner"}}) {
    SCOPED_TRACE(c.name);
    const auto level = static_cast<SitePermissionLevel>(c.level);
    EXPECT_EQ(SitePermissionLevelName(level).ToStdString(), c.name);
    EXPECT_EQ(SitePermissionLevelFromName(UTF8Ref(std::string(c.name))), level);
  }
  EXPECT_EQ(SitePermissionLevelName(static_cast<SitePermissionLevel>(4)).ToStdString(), "NoPermission");
  EXPECT_EQ(SitePermissionLevelName(static_cast<SitePermissionLevel>(-1)).ToStdString(), "NoPermission");
}

TEST(SitePermissionLevelTest, OtherNamesReadAsNone) {
  for (const char* name : {"owner", "WRITER", "NoPermission", "", "Owners", "Non", "Zzz", " Reader"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SitePermissionLevelFromName(UTF8Ref(std::string(name))), SitePermissionLevel::None);
  }
}

TEST(SitePermissionLevelTest, RoleCodeOfEachLevel) {
  struct Case {
    int level;
    RoleSiteAccess code;
  };
  for (const Case& c : {Case{0, RoleSiteAccess::Reader}, Case{1, RoleSiteAccess::Reader},
                        Case{2, RoleSiteAccess::Writer}, Case{3, RoleSiteAccess::Owner},
                        Case{4, RoleSiteAccess::Reader}, Case{-1, RoleSiteAccess::Reader}}) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(RoleSiteCodeFromPermissionLevel(static_cast<SitePermissionLevel>(c.level)), c.code);
  }

  RoleSiteAssignments sites;
  sites.Set(externalSite, RoleSiteCodeFromPermissionLevel(SitePermissionLevelFromName(UTF8Ref("Writer"))));
  EXPECT_TRUE(sites.IsWriter(externalSite));
}
