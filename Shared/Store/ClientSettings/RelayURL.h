// The URL under which a relay is listed, made from the address it reports:
// a host, a host with a port, or an IPv6 address. What the address lacks, the
// host or the port, and always the path, come from the base URL.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

class URLInfo;

// "http://{host}[:{port}]{path}". NoPortError or NoPathError when the base
// lacks a part that is needed, URLEncodedDataNonAscii for user information
// with a non-ASCII byte.
AutoUString<UTF8> MakeRelayURL(UTF8Ref address, const URLInfo& base);
