#include "Shared/Portable/Charsets/EncodingDetection.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DetectByteOrderMark, TakesTheFirstMarkThatMatchesElseTheDefault) {
  using namespace std::string_literals;
  struct Case {
    std::string bytes;
    std::string_view encoding;
    std::string rest;
  } cases[] = {
      {"\xEF\xBB\xBFx"s, "UTF-8", "x"},
      // UTF-32LE before UTF-16LE: not a UTF-16LE text beginning with U+0000.
      {"\xFF\xFE\0\0x\0\0\0"s, "UTF-32LE", "x\0\0\0"s},
      {"\0\0\xFE\xFF\0\0\0x"s, "UTF-32BE", "\0\0\0x"s},
      {"\xFF\xFEx\0"s, "UTF-16LE", "x\0"s},
      {"\xFF\xFE\0"s, "UTF-16LE", "\0"s},
      {"\xFE\xFF"s, "UTF-16BE", ""},
      {"\xEF\xBB"s, "windows-1252", "\xEF\xBB"s},
      {"\0\0\xFE"s, "windows-1252", "\0\0\xFE"s},
      {"plain"s, "windows-1252", "plain"},
      {""s, "windows-1252", ""},
  };
  const IANANamedTextEncoding fallback(UTF8Ref("windows-1252"));
  for (const Case& c : cases) {
    const AutoUString<IANANamedTextEncoding> text = DetectByteOrderMark(ConstData(c.bytes), fallback);
    EXPECT_EQ(text.EncodingRecord().View(), c.encoding) << testing::PrintToString(c.bytes);
    EXPECT_EQ(std::string(text.View()), c.rest) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
