// Reads the credentials of HTTP basic authentication: the Base64 text that
// follows "Basic " holds "user:password". The user name ends at the first
// colon; the password is the rest and may be empty or hold colons.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <optional>
#include <utility>

// {user name, password}, or nothing when the decoded text is empty or has no
// colon. The texts are not checked to be valid UTF-8.
std::optional<std::pair<AutoUString<UTF8>, AutoUString<UTF8>>> DecodeBasicCredentials(UTF8Ref text);
