// The text of a URL for logs, with secrets replaced by "XXXXX": the value of
// every query parameter whose name, in any case, contains "password", "token"
// or "session", or is "SavedReportCode" or "domainpass", and the password of
// the user information. The query is rebuilt from its decoded pairs, so a name
// without "=" in the middle of the query is not logged; the rest of the text
// is kept as it came.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

class URLInfo;

AutoUString<UTF8> MaskURLForLog(const URLInfo& url);
