#include "Shared/Store/Permissions/UserRole.h"

#include <gtest/gtest.h>

namespace {

AutoUString<UTF8> Text(const char* text) { return AutoUString<UTF8>(UTF8Ref(std::string(text))); }

UserRole SampleRole() {
  Permissions permissions;
  permissions.canLock = true;
  return UserRole(Text("Patchers"), Text("Patch the servers"), {{Text("Servers"), Text("exists true")}},
                  Text("smime"), DateTime(1000000, TimeZone()), permissions, {1, 2}, {5});
}

}  // namespace

TEST(UserRoleTest, DefaultRole) {
  const UserRole role;
  EXPECT_EQ(role.name, Text("Role"));
  EXPECT_TRUE(role.explicitUsers.empty() && role.inheritedUsers.empty() && role.assignedLDAPGroups.empty());
  EXPECT_EQ(role.permissions, Permissions());
  EXPECT_TRUE(role.siteAssignments.Sites().empty());
  EXPECT_TRUE(role.GetComputers().empty());
  EXPECT_TRUE(role.description.Ref().Empty() && role.subscriptionSMIME.Ref().Empty());
  EXPECT_TRUE(role.modificationTime.Equals(DateTime()));
}

TEST(UserRoleTest, MembersAreExplicitOrInherited) {
  const UserRole role = SampleRole();
  EXPECT_TRUE(role.HasMember(1));
  EXPECT_TRUE(role.HasMember(5));
  EXPECT_FALSE(role.HasMember(3));
  ASSERT_EQ(role.GetComputers().size(), 1u);
  EXPECT_EQ(role.GetComputers()[0].second, Text("exists true"));
}

TEST(UserRoleTest, EqualityLeavesOutTheModificationTimeAndInheritancePaths) {
  const UserRole role = SampleRole();
  UserRole other = role;
  other.modificationTime = DateTime(5000000, TimeZone());
  other.userLDAPGroupMap[5].push_back(Text("cn=admins"));
  EXPECT_EQ(role, other);

  // Every other member counts.
  const auto differs = [&](auto change) {
    UserRole changed = role;
    change(changed);
    return role != changed;
  };
  EXPECT_TRUE(differs([](UserRole& r) { r.name = Text("Other"); }));
  EXPECT_TRUE(differs([](UserRole& r) { r.description = Text("Other"); }));
  EXPECT_TRUE(differs([](UserRole& r) { r.computers.clear(); }));
  EXPECT_TRUE(differs([](UserRole& r) { r.computers[0].first = Text("Desktops"); }));
  EXPECT_TRUE(differs([](UserRole& r) { r.subscriptionSMIME = Text("other"); }));
  EXPECT_TRUE(differs([](UserRole& r) { r.explicitUsers.insert(9); }));
  EXPECT_TRUE(differs([](UserRole& r) { r.inheritedUsers.clear(); }));
  EXPECT_TRUE(differs([](UserRole& r) { r.assignedLDAPGroups.insert({1, Text("cn=x"), Text("x")}); }));
  EXPECT_TRUE(differs([](UserRole& r) { r.siteAssignments.Set(DatabaseSiteID{3}, RoleSiteAccess::Reader); }));
  EXPECT_TRUE(differs([](UserRole& r) { r.permissions.canLock = false; }));
}

TEST(UserRoleTest, CopiesAreDeep) {
  UserRole role = SampleRole();
  const UserRole copy = role;
  role.computers[0].second = Text("changed");
  role.siteAssignments.Set(DatabaseSiteID{3}, RoleSiteAccess::Owner);
  EXPECT_EQ(copy.computers[0].second, Text("exists true"));
  EXPECT_FALSE(copy.siteAssignments.Contains(DatabaseSiteID{3}));
}

TEST(DirectoryGroupAssignmentTest, OrderedByUnsignedDirectoryThenDNIgnoringTheName) {
  std::set<DirectoryGroupAssignment> groups;
  groups.insert({-1, Text("cn=a"), Text("A")});
  groups.insert({2, Text("cn=b"), Text("B")});
  groups.insert({2, Text("cn=a"), Text("A")});
  groups.insert({2, Text("cn=a"), Text("renamed")});
  ASSERT_EQ(groups.size(), 3u);
  auto it = groups.begin();
  EXPECT_EQ(it->groupDN, Text("cn=a"));
  EXPECT_EQ(it->ldapID, 2);
  EXPECT_EQ((++it)->groupDN, Text("cn=b"));
  EXPECT_EQ((++it)->ldapID, -1);
}
