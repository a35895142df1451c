// The fixed names of the ADMINFIELDS rows: system fields 0 to 58 under their
// own names, deployment options 59 to 113 under "Z:" and the option name. An
// identifier outside both ranges has the empty name. Names of system fields
// match exactly; option names match without ASCII case.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

using AdminFieldID = std::int32_t;

inline constexpr AdminFieldID QDXCharacterSetFieldID = 9;
inline constexpr AdminFieldID Use701ActionSiteFileNamesFieldID = 65;
inline constexpr AdminFieldID UseFourEyesAuthenticationFieldID = 68;
inline constexpr AdminFieldID AccountLockoutThresholdFieldID = 74;
inline constexpr AdminFieldID AccountLockoutDurationSecondsFieldID = 75;

AutoUString<UTF8> GetAdminFieldName(AdminFieldID id);
bool IsSystemFieldID(AdminFieldID id) noexcept;
bool IsDeploymentOptionID(AdminFieldID id) noexcept;

// Begins with "Z:" in either case.
bool HasDeploymentOptionPrefix(UTF8Ref name) noexcept;
// Without its prefix, an option name in any ASCII case.
bool IsDeploymentOptionName(UTF8Ref name) noexcept;
// A system field name, byte for byte.
bool IsSystemFieldName(UTF8Ref name) noexcept;
// The name under which an operator's name is stored: an unprefixed option
// name in any case becomes "Z:" and the option's spelling; anything else,
// prefixed names included, is returned as given.
AutoUString<UTF8> CanonicalAdminFieldName(UTF8Ref name);
