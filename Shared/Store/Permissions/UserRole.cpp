#include "Shared/Store/Permissions/UserRole.h"

bool operator<(const DirectoryGroupAssignment& a, const DirectoryGroupAssignment& b) noexcept {
  const auto aID = static_cast<std::uint32_t>(a.ldapID);
  const auto bID = static_cast<std::uint32_t>(b.ldapID);
  if (aID != bID) return aID < bID;
  return a.groupDN < b.groupDN;
}

bool operator==(const DirectoryGroupAssignment& a, const DirectoryGroupAssignment& b) noexcept {
  return !(a < b) && !(b < a);
}

UserRole::UserRole() : name(UTF8Ref("Role")) {}

UserRole::UserRole(AutoUString<UTF8> roleName, AutoUString<UTF8> roleDescription,
                   std::vector<ComputerAssignment> roleComputers, AutoUString<UTF8> smime, const DateTime& modified,
                   const Permissions& rolePermissions, std::set<std::uint32_t> explicitMembers,
                   std::set<std::uint32_t> inheritedMembers)
    : name(std::move(roleName)),
      explicitUsers(std::move(explicitMembers)),
      inheritedUsers(std::move(inheritedMembers)),
      permissions(rolePermissions),
      computers(std::move(roleComputers)),
      subscriptionSMIME(std::move(smime)),
      modificationTime(modified),
      description(std::move(roleDescription)) {}

bool UserRole::HasMember(std::uint32_t userID) const {
  return explicitUsers.contains(userID) || inheritedUsers.contains(userID);
}

bool operator==(const UserRole& a, const UserRole& b) {
  return a.name == b.name && a.description == b.description && a.computers == b.computers &&
         a.subscriptionSMIME == b.subscriptionSMIME && a.explicitUsers == b.explicitUsers &&
         a.inheritedUsers == b.inheritedUsers && a.assignedLDAPGroups == b.assignedLDAPGroups &&
         a.siteAssignments == b.siteAssignments && a.permissions == b.permissions;
}
