// Splits an account text into its domain and user: "user@domain" at the first
// "@", else "DOMAIN\user" at the first "\", else a bare user name with an
// empty domain. A text holding both "@" and "\" is split at the "@".
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

struct AccountNameParts {
  AutoUString<UTF8> domain;
  AutoUString<UTF8> user;
};

AccountNameParts SplitAccountName(UTF8Ref account);
