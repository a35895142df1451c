// What a download request asks of the server through its headers: its pacing
// (the "x-orv-download-..." and "x-orv-dynamic-..." headers, the first value
// of each, absent ones read as 0 or empty) and its byte range ("Range:
// bytes=first-last", last inclusive, open-ended when empty). A value that is
// present but not a decimal numeral raises NotANumeral or NumeralTooLarge.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Net/Transfer/AsyncHTTPFileReader.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequestOptions.h"

#include <optional>

class HTTPHeaderMap;
struct IPAddress;

// A byte range whose first position lies after its last.
class InvalidRange : public DebuggableException {};

// A throttle group "ipaddress" (any case) becomes the client's address as log
// lines write it; a percentage above 99 becomes 100.
DownloadThrottleRequest ReadDownloadThrottleHeaders(const HTTPHeaderMap& headers, const IPAddress& clientAddress);

// The range of the first "Range" value when it reads "bytes=" (this case) and
// holds a "-"; nothing when there is no such value (the whole file). Raises
// InvalidRange when first > last.
std::optional<ByteRange> ParseRangeHeader(const HTTPHeaderMap& headers);
