// The store names of sites: the name of a site's local store of files and the
// last component of its URL. The action site is "actionsite", a computer's
// mailbox site "mailboxsite<computer ID>", an operator's site "opsite<user ID>"
// and a custom site any name beginning "CustomSite_". The tests compare bytes
// exactly and never fail; the number readers raise the decimal parse errors.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

UTF8Ref ActionSiteStoreName() noexcept;
AutoUString<UTF8> MailboxSiteStoreName(std::uint64_t computerID);
AutoUString<UTF8> OperatorSiteStoreName(std::uint32_t userID);

bool IsActionSiteStoreName(UTF8Ref name) noexcept;
bool IsMailboxSiteStoreName(UTF8Ref name) noexcept;
bool IsOperatorSiteStoreName(UTF8Ref name) noexcept;
bool IsCustomSiteStoreName(UTF8Ref name) noexcept;

// The number after the prefix (NotANumeral when there is none).
std::uint32_t MailboxSiteStoreNameComputerID(UTF8Ref name);
std::uint32_t OperatorSiteStoreNameUserID(UTF8Ref name);
