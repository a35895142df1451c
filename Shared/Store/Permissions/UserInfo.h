// One operator as its USERINFO row describes it: identifier, names, own
// privileges, times, approver role and directory origin. A plain value; the
// masthead user name is the operator's name in signed content and the key of
// the operator maps.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/Permissions/Permissions.h"

#include <cstdint>
#include <optional>

struct UserInfo {
  std::uint32_t userID = 0;
  AutoUString<UTF8> mastheadUsername;
  // The login name.
  AutoUString<UTF8> username;
  Permissions permissions;
  DateTime creationTime;
  DateTime lastLoginTime;
  // The role whose members approve this operator's operations.
  std::optional<std::int32_t> approverRoleID;
  // Present for directory operators only.
  std::optional<std::int32_t> ldapID;
  std::optional<AutoUString<UTF8>> ldapDN;
  std::optional<AutoUString<UTF8>> guid;
  // 0 disabled, 1 restricted to roles, 2 unrestricted.
  std::int32_t loginPermission = 2;
};
