// The site permission levels of the API documents and their names, and the
// role access code a level grants. Names are matched exactly, case included;
// a name or level outside the table reads as None and is named "NoPermission".
#pragma once

#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Store/Permissions/RoleSiteAssignments.h"

#include <cstdint>

// Values other than 0 to 3 may arrive and are kept as they are.
enum class SitePermissionLevel : std::int32_t { None = 0, Reader = 1, Writer = 2, Owner = 3 };

// "None", "Reader", "Writer", "Owner"; any other level "NoPermission".
UTF8Ref SitePermissionLevelName(SitePermissionLevel level) noexcept;
// The level of one of the four names; any other text, "NoPermission" and
// other spellings of the names included, gives None.
SitePermissionLevel SitePermissionLevelFromName(UTF8Ref name) noexcept;
// Writer gives the writer code, Owner the owner code, every other level the
// reader code.
RoleSiteAccess RoleSiteCodeFromPermissionLevel(SitePermissionLevel level) noexcept;
