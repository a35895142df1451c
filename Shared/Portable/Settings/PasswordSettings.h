// The settings whose values are secrets and are therefore stored protected,
// never in the clear. Names match without regard to case, as registry names
// do: "emailserverpassword" names the same setting as "EmailServerPassword".
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

bool IsPasswordSettingName(UTF8Ref name) noexcept;
