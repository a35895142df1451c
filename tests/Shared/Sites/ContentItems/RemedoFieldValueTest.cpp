#include "Shared/Sites/ContentItems/RemedoFieldValue.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <gtest/gtest.h>

#include <string>

TEST(RemedoFieldValueTest, TypesAreGuessedInOrder) {
  EXPECT_EQ(std::get<std::uint64_t>(ParseRemedoFieldValue("42")), 42u);
  EXPECT_EQ(std::get<RemedoFieldInterval>(ParseRemedoFieldValue("1 day, 00:00:01")).microseconds,
            86'401'000'000);
  const DateTime time = std::get<DateTime>(ParseRemedoFieldValue("Tue, 01 Jan 2019 10:00:00 +0100"));
  EXPECT_EQ(time.MicrosecondsSinceEpoch(), 1'546'333'200'000'000);
  // Too large for 64 bits, and plain words, stay text.
  EXPECT_EQ(std::get<AutoUString<UTF8>>(ParseRemedoFieldValue("99999999999999999999")).View(),
            "99999999999999999999");
  EXPECT_EQ(std::get<AutoUString<UTF8>>(ParseRemedoFieldValue("b=c")).View(), "b=c");
}

TEST(RemedoFieldValueTest, FieldsSplitAtTheFirstEqualsSign) {
  RemedoFieldMap fields;
  for (const char* text : {"a=b=c", "count=42", "no sign", "=empty name", "count=7"})
    ParseRemedoField(fields, UTF8Ref(std::string_view(text)));
  EXPECT_EQ(fields.size(), 3u);
  EXPECT_EQ(std::get<AutoUString<UTF8>>(fields.at("a").at(0)).View(), "b=c");
  ASSERT_EQ(fields.at("count").size(), 2u);
  EXPECT_EQ(std::get<std::uint64_t>(fields.at("count")[1]), 7u);
  EXPECT_EQ(std::get<AutoUString<UTF8>>(fields.at("").at(0)).View(), "empty name");
}

TEST(RemedoFieldValueTest, ReadsTheBinaryForm) {
  std::string bytes;
  StringReceiver sink(bytes);
  sink.Start();
  WriteUint32(sink, 1u);
  WriteUint64(sink, 5u);
  WriteUint32(sink, 2u);
  WriteInt64(sink, 3'000'000);
  WriteUint32(sink, 3u);
  WriteDateTime(sink, DateTime(1'000'000, TimeZone(3600)));
  WriteUint32(sink, 4u);
  WriteSizedString(sink, "text");
  WriteUint32(sink, 9u);
  sink.End();

  ConstDataReader reader{ConstData(bytes)};
  RemedoFieldValue value;
  ReadRemedoFieldValue(reader, value);
  EXPECT_EQ(std::get<std::uint64_t>(value), 5u);
  ReadRemedoFieldValue(reader, value);
  EXPECT_EQ(std::get<RemedoFieldInterval>(value).microseconds, 3'000'000);
  ReadRemedoFieldValue(reader, value);
  EXPECT_EQ(std::get<DateTime>(value).zone.seconds, 3600);
  ReadRemedoFieldValue(reader, value);
  EXPECT_EQ(std::get<AutoUString<UTF8>>(value).View(), "text");
  ReadRemedoFieldValue(reader, value);
  EXPECT_EQ(std::get<AutoUString<UTF8>>(value).View(), "");
  EXPECT_TRUE(reader.AtEnd());
}
