#include "Shared/Portable/Archives/ChecksumReceiver.h"
#include "Shared/Portable/MIME/ManyVersion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> BigEndianWords(const std::vector<std::uint32_t>& counters) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t c : counters)
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(c >> shift));
  return bytes;
}

TEST(ManyVersionDatabaseForm, FromBinaryDecodesBigEndianWords) {
  const std::vector<std::uint8_t> bytes = {0, 0, 0, 1, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF};
  EXPECT_EQ(ManyVersion::FromBinary(bytes.data(), 8), ManyVersion({1}));
  // Surplus bytes short of a word are ignored.
  EXPECT_EQ(ManyVersion::FromBinary(bytes.data(), 14), ManyVersion({1, 0, 0x12345678}));
  EXPECT_EQ(ManyVersion::FromBinary(bytes.data(), 3), ManyVersion());
  // A NULL column comes with a negative length.
  EXPECT_TRUE(ManyVersion::FromBinary(bytes.data(), -1).IsZero());
  EXPECT_TRUE(ManyVersion::FromBinary(nullptr, 0).IsZero());
}

TEST(ManyVersionDatabaseForm, FromBinaryReadsNoMoreThan512Bytes) {
  std::vector<std::uint32_t> counters(130);
  for (std::size_t i = 0; i < counters.size(); ++i) counters[i] = static_cast<std::uint32_t>(i + 1);
  const std::vector<std::uint8_t> bytes = BigEndianWords(counters);
  const ManyVersion version = ManyVersion::FromBinary(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  EXPECT_EQ(version.Counter(127), 128u);
  EXPECT_EQ(version.Trimmed().size(), 128u);
}

TEST(ManyVersionDatabaseForm, ReadBinaryDropsTrailingZeroWords) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::size_t significant;
    std::vector<std::uint32_t> counters;
  };
  const Case cases[] = {
      {{0, 0, 0, 1, 0, 0, 0, 0}, 4, {1}},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 0, {}},
      {{}, 0, {}},
      {{0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0}, 8, {0, 2}},
  };
  for (const Case& c : cases) {
    ConstData range(c.bytes.data(), c.bytes.size());
    ManyVersion target;
    std::size_t significant = 99;
    ManyVersion::ReadBinary(range, target, significant);
    EXPECT_EQ(significant, c.significant);
    EXPECT_EQ(range.begin, c.bytes.data());
    EXPECT_EQ(range.Length(), c.significant);
    EXPECT_EQ(target.Trimmed(), c.counters);
  }

  // Counters beyond the decoded words keep their values.
  const std::vector<std::uint8_t> bytes = {0, 0, 0, 5};
  ConstData range(bytes.data(), bytes.size());
  ManyVersion target({1, 2, 3});
  std::size_t significant = 0;
  ManyVersion::ReadBinary(range, target, significant);
  EXPECT_EQ(target, ManyVersion({5, 2, 3}));

  // A range longer than 512 bytes is cut to 512.
  std::vector<std::uint32_t> counters(129, 7);
  const std::vector<std::uint8_t> longBytes = BigEndianWords(counters);
  ConstData longRange(longBytes.data(), longBytes.size());
  ManyVersion longTarget;
  ManyVersion::ReadBinary(longRange, longTarget, significant);
  EXPECT_EQ(significant, 512u);
  EXPECT_EQ(longTarget.Trimmed().size(), 128u);
}

TEST(ManyVersionDatabaseForm, ChecksumIsCRC32BZip2OfTheTrimmedCountersLittleEndian) {
  EXPECT_EQ(ManyVersion().Checksum(), 0u);
  EXPECT_EQ(ManyVersion({0, 0}).Checksum(), 0u);
  const std::vector<std::uint8_t> bytes = {3, 0, 0, 0, 0, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};
  ChecksumReceiver expected;
  expected.Start();
  expected.Receive(ConstData(bytes.data(), bytes.size()));
  expected.End();
  EXPECT_EQ(ManyVersion({3, 0, 0x12345678, 0, 0}).Checksum(), expected.CheckValue());
  EXPECT_NE(ManyVersion({3}).Checksum(), ManyVersion({3, 0, 0x12345678}).Checksum());
}

TEST(ManyVersionDatabaseForm, ParseManyVersionAcceptsAnyText) {
  struct Case {
    std::string text;
    std::vector<std::uint32_t> counters;
  };
  const Case cases[] = {
      {"3,0,7", {3, 0, 7}},
      {" 12 , 5", {12, 5}},
      {"\t1\r\n,\n2", {1, 2}},
      {",,5", {5}},
      {"1,x,3", {1}},
      {"4294967296,6", {0, 6}},
      {"4294967297,1", {1, 1}},
      {"1234567890123456789012345", {4294967295u}},
      {"18446744073709551615", {4294967295u}},
      {"18446744073709551616,2", {4294967295u, 2}},
      {"", {}},
      {"-1", {}},
  };
  for (const Case& c : cases) {
    ManyVersion target({9, 9, 9, 9});
    ParseManyVersion(target, UTF8Ref(c.text));
    EXPECT_EQ(target.Trimmed(), c.counters) << c.text;
  }

  std::string many;
  for (int i = 1; i <= 130; ++i) many += std::to_string(i) + ",";
  ManyVersion target;
  ParseManyVersion(target, UTF8Ref(many));
  EXPECT_EQ(target.Trimmed().size(), 128u);
  EXPECT_EQ(target.Counter(127), 128u);
  EXPECT_EQ(target.ToText().View(), many.substr(0, many.find(",129,")));
}

}  // namespace
