// The privilege block of an operator or a role: eleven flags and four
// enumerations. An operator's effective block is its roles' blocks merged into
// the default one; a master flag in any of them brings the privileges a master
// always has.
#pragma once

#include <cstdint>

struct Permissions {
  // Restart privileges: 0 none, 1 restart only, 2 restart and shut down.
  // Unmanaged assets: 0 show none, 1 scan point, 2 show all.
  // Login permission: 0 disabled, 1 restricted to roles, 2 unrestricted.
  bool isMaster = false;
  bool customContent = false;
  bool showOtherUsersActions = false;
  bool stopOtherUsersActions = false;
  bool canCreateActions = false;
  bool canLock = false;
  bool canSendMultipleRefresh = false;
  bool canSubmitQueries = false;
  bool consoleLogin = false;
  bool apiLogin = false;
  bool webUILogin = false;
  std::int32_t postActionBehaviorPrivilege = 0;
  std::int32_t actionScriptCommandsPrivilege = 0;
  std::int32_t unmanagedAssetPrivilege = 0;
  std::int32_t loginPermission = 2;

  // Sets the master flag; a true flag also grants the three interface logins,
  // stopping other operators' actions and unrestricted login.
  void SetMaster(bool master) noexcept;

  // Merges a role's block into this one: master forcing as SetMaster does
  // when either block is master, then the OR of every other flag and the
  // greater of each enumeration. The login permission is not merged.
  void Merge(const Permissions& role) noexcept;

  // The flags and the three enumerations; the login permission takes no part.
  friend bool operator==(const Permissions& a, const Permissions& b) noexcept;
  friend bool operator!=(const Permissions& a, const Permissions& b) noexcept { return !(a == b); }
};
