// A role: its operators, directory groups, privileges, sites and computers.
// Two roles are equal when everything an operator gets from them is; the
// modification time and the operators' inheritance paths take no part.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/Permissions/Permissions.h"
#include "Shared/Store/Permissions/RoleSiteAssignments.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

// One entry of the computers a role's operators may manage, kept as the two
// texts of the computer-assignment documents; the role only stores them.
using ComputerAssignment = std::pair<AutoUString<UTF8>, AutoUString<UTF8>>;

// A directory group assigned to a role. Ordered by directory (as an unsigned
// number), then by DN byte for byte; the group name takes no part.
struct DirectoryGroupAssignment {
  std::int32_t ldapID = 0;
  AutoUString<UTF8> groupDN;
  AutoUString<UTF8> groupName;

  friend bool operator<(const DirectoryGroupAssignment& a, const DirectoryGroupAssignment& b) noexcept;
  friend bool operator==(const DirectoryGroupAssignment& a, const DirectoryGroupAssignment& b) noexcept;
};

class UserRole {
public:
  // The role "Role": no operators, groups, sites or computers, the default
  // privileges, empty texts and the 1970 time.
  UserRole();
  UserRole(AutoUString<UTF8> name, AutoUString<UTF8> description, std::vector<ComputerAssignment> computers,
           AutoUString<UTF8> subscriptionSMIME, const DateTime& modificationTime, const Permissions& permissions,
           std::set<std::uint32_t> explicitUsers, std::set<std::uint32_t> inheritedUsers);

  // Explicitly or through a directory group.
  bool HasMember(std::uint32_t userID) const;
  std::vector<ComputerAssignment> GetComputers() const { return computers; }

  friend bool operator==(const UserRole& a, const UserRole& b);
  friend bool operator!=(const UserRole& a, const UserRole& b) { return !(a == b); }

  AutoUString<UTF8> name;
  std::set<std::uint32_t> explicitUsers;
  std::set<std::uint32_t> inheritedUsers;
  std::set<DirectoryGroupAssignment> assignedLDAPGroups;
  Permissions permissions;
  RoleSiteAssignments siteAssignments;
  std::vector<ComputerAssignment> computers;
  AutoUString<UTF8> subscriptionSMIME;
  DateTime modificationTime;
  AutoUString<UTF8> description;
  // For each inheriting operator, the directory groups it inherits the role
  // through.
  std::map<std::uint32_t, std::vector<AutoUString<UTF8>>> userLDAPGroupMap;
};

// Roles by role identifier.
using UserRoleMap = std::map<std::int32_t, UserRole>;
