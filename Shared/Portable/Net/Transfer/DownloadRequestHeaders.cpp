#include "Shared/Portable/Net/Transfer/DownloadRequestHeaders.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <limits>

namespace {

std::uint64_t ReadNumber(const HTTPHeaderMap& headers, UTF8Ref name) {
  if (headers.Find(name).AtEnd()) return 0;
  return ParseUnsigned64(headers.FindFirst(name));
}

// The request fields are signed; a value beyond their range asks for no limit
// the server could tell from "as fast as possible".
std::int64_t ToRequestField(std::uint64_t value) noexcept {
  return static_cast<std::int64_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::int64_t>::max()));
}

}  // namespace

DownloadThrottleRequest ReadDownloadThrottleHeaders(const HTTPHeaderMap& headers, const IPAddress& clientAddress) {
  DownloadThrottleRequest request;
  request.bytesPerSecond = ToRequestField(ReadNumber(headers, "x-orv-download-bytespersecond"));
  const UTF8Ref group = headers.FindFirst("x-orv-download-throttlegroup");
  if (EqualsIgnoringCase(group, "ipaddress"))
    request.throttleGroup.Assign(FormatIPAddress(clientAddress).Ref());
  else
    request.throttleGroup.Assign(group);
  request.dynamicEnabled = ReadNumber(headers, "x-orv-dynamic-enabled") != 0;
  request.dynamicMaxBytesPerSecond = ToRequestField(ReadNumber(headers, "x-orv-dynamic-maxbytespersecond"));
  request.dynamicMinBytesPerSecond = ToRequestField(ReadNumber(headers, "x-orv-dynamic-minbytespersecond"));
  const std::uint64_t percentage = ReadNumber(headers, "x-orv-dynamic-percentage");
  request.dynamicPercentage = static_cast<std::uint8_t>(percentage > 99 ? 100 : percentage);
  return request;
}

std::optional<ByteRange> ParseRangeHeader(const HTTPHeaderMap& headers) {
  const std::string_view value = headers.FindFirst("Range").View();
  if (value.size() <= 6 || !value.starts_with("bytes=")) return std::nullopt;
  const std::size_t dash = value.find('-', 6);
  if (dash == std::string_view::npos) return std::nullopt;
  ByteRange range;
  range.first = ParseUnsigned64(TrimWhitespace(UTF8Ref(value.substr(6, dash - 6))));
  const UTF8Ref last = TrimWhitespace(UTF8Ref(value.substr(dash + 1)));
  range.last = last.Empty() ? std::numeric_limits<std::uint64_t>::max() : ParseUnsigned64(last);
  if (range.first > range.last) throw InvalidRange();
  return range;
}
