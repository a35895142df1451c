#include "Shared/Store/Actions/BinaryCollections.h"

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Store/Actions/Action.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace std::string_literals;

AutoUString<UTF8> T(const char* text) { return AutoUString<UTF8>(UTF8Ref(std::string_view(text))); }

TEST(BinaryCollections, MapsAndSetsRoundTrip) {
  std::string bytes;
  StringReceiver receiver(bytes);
  ActionParameterMap parameters{{T("b"), T("2")}, {T("a"), T("1")}};
  WriteStringMapBinary(receiver, parameters);
  WriteUInt32SetBinary(receiver, {7, 3});
  WriteInt32SetBinary(receiver, {-1, 6});
  WriteUserRequirementEntriesBinary(receiver, ActionSettings::DefaultUIGroups());
  EXPECT_EQ(bytes.substr(0, 24), "\x02\0\0\0\x01\0\0\0a\x01\0\0\0\x31\x01\0\0\0b\x01\0\0\0\x32"s);

  ConstDataReader reader{ConstData(bytes)};
  ActionParameterMap map{{T("stale"), T("x")}};
  ReadStringMapBinary(reader, map);
  EXPECT_EQ(map, parameters);
  std::set<std::uint32_t> unsignedSet{99};
  ReadUInt32SetBinary(reader, unsignedSet);
  EXPECT_EQ(unsignedSet, (std::set<std::uint32_t>{3, 7}));
  std::set<std::int32_t> signedSet;
  ReadInt32SetBinary(reader, signedSet);
  EXPECT_EQ(signedSet, (std::set<std::int32_t>{-1, 6}));
  std::vector<UserRequirementEntry> entries(5);
  ReadUserRequirementEntriesBinary(reader, entries);
  EXPECT_EQ(entries, ActionSettings::DefaultUIGroups());
  EXPECT_TRUE(reader.AtEnd());
}

TEST(BinaryCollections, RepeatedNameKeepsTheLastValue) {
  const std::string bytes = "\x02\0\0\0\x01\0\0\0k\x01\0\0\0A\x01\0\0\0k\x01\0\0\0B"s;
  ConstDataReader reader{ConstData(bytes)};
  ActionMIMEFieldMap map;
  ReadStringMapBinary(reader, map);
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map.begin()->second.View(), "B");
}

TEST(BinaryCollections, OptionalValues) {
  std::string bytes;
  StringReceiver receiver(bytes);
  WriteOptionalByteBinary(receiver, std::nullopt);
  WriteOptionalByteBinary(receiver, 0x1FF);
  WriteOptionalTextBinary(receiver, T("t"));
  WriteOptionalTextBinary(receiver, std::nullopt);
  WriteOptionalDateTimeBinary(receiver, DateTime(1000000, TimeZone(3600)));
  ActionSettingsLocks locks;
  locks.Flags[2] = true;
  WriteBool(receiver, false);
  WriteFlagBlockBinary(receiver, locks);
  WriteBool(receiver, true);
  EXPECT_EQ(bytes.substr(0, 3), "\x01\0\xFF"s);

  ConstDataReader reader{ConstData(bytes)};
  EXPECT_FALSE(ReadOptionalByteBinary(reader));
  EXPECT_EQ(ReadOptionalByteBinary(reader), 0xFFu);
  EXPECT_EQ(ReadOptionalTextBinary(reader)->View(), "t");
  EXPECT_FALSE(ReadOptionalTextBinary(reader));
  const std::optional<DateTime> time = ReadOptionalDateTimeBinary(reader);
  ASSERT_TRUE(time);
  EXPECT_EQ(time->MicrosecondsSinceEpoch(), 1000000);
  EXPECT_EQ(time->zone.seconds, 3600);
  const std::optional<ActionSettingsLocks> block = ReadOptionalFlagBlockBinary(reader);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->Flags, locks.Flags);
  EXPECT_FALSE(ReadOptionalFlagBlockBinary(reader));
  EXPECT_TRUE(reader.AtEnd());
}

// A forged count larger than the data ends in NoMoreData without reserving
// room for the count.
TEST(BinaryCollections, CountsBeyondTheDataEndInNoMoreData) {
  const std::string huge = "\xFF\xFF\xFF\xFF\x01\0\0\0"s;
  {
    ConstDataReader reader{ConstData(huge)};
    std::set<std::uint32_t> set;
    EXPECT_THROW(ReadUInt32SetBinary(reader, set), NoMoreData);
  }
  {
    ConstDataReader reader{ConstData(huge)};
    std::vector<UserRequirementEntry> entries;
    EXPECT_THROW(ReadUserRequirementEntriesBinary(reader, entries), NoMoreData);
    EXPECT_LE(entries.capacity(), 16u);
  }
  {
    ConstDataReader reader{ConstData(huge)};
    ActionParameterMap map;
    EXPECT_THROW(ReadStringMapBinary(reader, map), NoMoreData);
  }
  {
    const std::string shortBlock = "\0\x01\x01"s;
    ConstDataReader reader{ConstData(shortBlock)};
    EXPECT_THROW(ReadOptionalFlagBlockBinary(reader), NoMoreData);
  }
}

}  // namespace
