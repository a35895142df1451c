#include "Shared/Portable/Net/Transfer/DownloadRequestHeaders.h"

#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "tests/Shared/Portable/Net/IPAddressTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

HTTPHeaderMap Headers(std::initializer_list<std::pair<const char*, const char*>> lines) {
  HTTPHeaderMap headers;
  for (const auto& [name, value] : lines) headers.Add(UTF8Ref(std::string_view(name)), UTF8Ref(std::string_view(value)));
  return headers;
}

TEST(DownloadRequestHeadersTest, ThrottleHeadersFillTheRequest) {
  const HTTPHeaderMap headers = Headers({{"x-orv-download-bytespersecond", "50000"},
                                         {"x-orv-download-throttlegroup", "IPAddress"},
                                         {"x-orv-dynamic-enabled", "1"},
                                         {"x-orv-dynamic-maxbytespersecond", "900"},
                                         {"x-orv-dynamic-minbytespersecond", "100"},
                                         {"x-orv-dynamic-percentage", "250"}});
  const DownloadThrottleRequest request = ReadDownloadThrottleHeaders(headers, TestIPv4("10.0.0.1"));
  EXPECT_EQ(request.bytesPerSecond, 50000);
  EXPECT_EQ(request.throttleGroup.Ref().View(), "10.0.0.1");
  EXPECT_TRUE(request.dynamicEnabled);
  EXPECT_EQ(request.dynamicMaxBytesPerSecond, 900);
  EXPECT_EQ(request.dynamicMinBytesPerSecond, 100);
  EXPECT_EQ(request.dynamicPercentage, 100);

  const DownloadThrottleRequest none = ReadDownloadThrottleHeaders(Headers({{"x-orv-download-throttlegroup", "a"}}),
                                                                   TestIPv4("10.0.0.1"));
  EXPECT_EQ(none.bytesPerSecond, 0);
  EXPECT_EQ(none.throttleGroup.Ref().View(), "a");
  EXPECT_FALSE(none.dynamicEnabled);
  EXPECT_EQ(none.dynamicPercentage, 0);

  EXPECT_THROW(ReadDownloadThrottleHeaders(Headers({{"x-orv-download-bytespersecond", "fast"}}), TestIPv4("10.0.0.1")),
               NotANumeral);
}

TEST(DownloadRequestHeadersTest, RangeHeaders) {
  struct Case {
    const char* value;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> range;
  };
  const Case cases[] = {
      {"bytes=100-", std::pair<std::uint64_t, std::uint64_t>{100, UINT64_MAX}},
      {"bytes=7-7", std::pair<std::uint64_t, std::uint64_t>{7, 7}},
      {"bytes= 2 - 5 ", std::pair<std::uint64_t, std::uint64_t>{2, 5}},
      {"Bytes=0-10", std::nullopt},
      {"bytes=", std::nullopt},
      {"bytes=12", std::nullopt},
      {"items=0-1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::optional<ByteRange> range = ParseRangeHeader(Headers({{"Range", c.value}}));
    ASSERT_EQ(range.has_value(), c.range.has_value());
    if (range) {
      EXPECT_EQ(range->first, c.range->first);
      EXPECT_EQ(range->last, c.range->second);
    }
  }
  EXPECT_FALSE(ParseRangeHeader(HTTPHeaderMap()).has_value());
  EXPECT_THROW(ParseRangeHeader(Headers({{"Range", "bytes=100-50"}})), InvalidRange);
  EXPECT_THROW(ParseRangeHeader(Headers({{"Range", "bytes=a-5"}})), NotANumeral);
}

}  // namespace
