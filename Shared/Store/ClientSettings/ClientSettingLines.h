// The client settings a computer reports, one "name=value" line each, both
// URL-encoded, read into a map keyed by setting (names that differ only in
// case are one setting; a later line wins). Badly encoded text never fails:
// it falls back to the deployment text encoding, then to "?" for what that
// encoding cannot map.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/ClientSettings/ClientSettingIdentifier.h"

#include <map>
#include <span>

using ClientSettingMap = std::map<ClientSettingIdentifier, AutoUString<UTF8>, ClientSettingIdentifierLess>;

// Lines without "=" are skipped; the first "=" splits name from value. The
// settings are of the client scope.
ClientSettingMap ParseClientSettingLines(std::span<const UTF8Ref> lines);

// One URL-encoded part: %XX escapes and "+" as a space, read as UTF-8 when the
// bytes are well-formed and as text of the deployment encoding otherwise.
AutoUString<UTF8> DecodeClientSettingText(UTF8Ref encoded);
