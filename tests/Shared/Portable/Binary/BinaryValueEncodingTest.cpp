#include "Shared/Portable/Binary/BinaryValueEncoding.h"

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/SharedUString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

std::string Written(const std::function<void(DataWriter&)>& write) {
  std::string out;
  StringReceiver receiver(out);
  receiver.Start();
  write(receiver);
  receiver.End();
  return out;
}

DateTime At(std::uint32_t year, std::uint32_t month, std::uint8_t day, std::uint8_t hour, std::uint8_t minute,
            std::uint8_t second, std::int32_t zoneSeconds) {
  return DateTime(Date(day, month, year), TimeOfDay(hour, minute, second), TimeZone(zoneSeconds));
}

// Serves a buffer a few bytes at a time through ReadSome and remembers the
// largest range a caller offered to fill: how much room it had made ready.
class TrickleReader : public DataReader {
public:
  explicit TrickleReader(const std::string& data) : data_(data) {}

  void Rewind() override { offset_ = 0; }
  bool AtEnd() override { return offset_ == data_.size(); }
  void ReadSome(MutableData& range) override {
    largestRange = std::max(largestRange, range.Length());
    const std::size_t n = std::min({range.Length(), data_.size() - offset_, std::size_t{7}});
    std::copy_n(data_.data() + offset_, n, range.begin);
    range.begin += n;
    offset_ += n;
  }

  std::size_t largestRange = 0;

private:
  const std::string& data_;
  std::size_t offset_ = 0;
};

TEST(BinaryValueEncoding, EachKindWritesItsLittleEndianBytes) {
  struct Case {
    const char* name;
    std::function<void(DataWriter&)> write;
    std::string expected;
  } cases[] = {
      {"uint8", [](DataWriter& w) { WriteUint8(w, std::uint8_t{0xAB}); }, Bytes({0xAB})},
      {"uint8 from 32 bits", [](DataWriter& w) { WriteUint8(w, std::uint32_t{0x12345678}); }, Bytes({0x78})},
      {"true", [](DataWriter& w) { WriteBool(w, true); }, Bytes({1})},
      {"false", [](DataWriter& w) { WriteBool(w, false); }, Bytes({0})},
      {"uint16", [](DataWriter& w) { WriteUint16(w, 0x0102); }, Bytes({0x02, 0x01})},
      {"uint32", [](DataWriter& w) { WriteUint32(w, 0x01020304); }, Bytes({0x04, 0x03, 0x02, 0x01})},
      {"int32", [](DataWriter& w) { WriteInt32(w, -2); }, Bytes({0xFE, 0xFF, 0xFF, 0xFF})},
      {"uint64", [](DataWriter& w) { WriteUint64(w, 0x0102030405060708); },
       Bytes({0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01})},
      {"int64", [](DataWriter& w) { WriteInt64(w, std::numeric_limits<std::int64_t>::min()); },
       Bytes({0, 0, 0, 0, 0, 0, 0, 0x80})},
      {"double", [](DataWriter& w) { WriteDouble(w, -2.5); }, Bytes({0, 0, 0, 0, 0, 0, 0x04, 0xC0})},
      {"sized data", [](DataWriter& w) { WriteSizedData(w, ConstData(std::string_view("abc"))); },
       Bytes({3, 0, 0, 0, 'a', 'b', 'c'})},
      {"empty sized data", [](DataWriter& w) { WriteSizedData(w, ConstData()); }, Bytes({0, 0, 0, 0})},
      {"sized UTF-8 text", [](DataWriter& w) { WriteSizedUString(w, UTF8Ref("\xC3\xA9")); },
       Bytes({2, 0, 0, 0, 0xC3, 0xA9})},
      {"sized narrow string", [](DataWriter& w) { WriteSizedString(w, std::string(1, '\0')); },
       Bytes({1, 0, 0, 0, 0})},
      {"date", [](DataWriter& w) { WriteDate(w, Date(5, 3, 2026)); }, Bytes({5, 3, 0xEA, 0x07, 0, 0})},
      {"time of day", [](DataWriter& w) { WriteTimeOfDay(w, TimeOfDay(13, 45, 7)); }, Bytes({13, 45, 7})},
      // The start of 1970 at +01:00 is an hour before the epoch.
      {"date-time", [](DataWriter& w) { WriteDateTime(w, At(1970, 1, 1, 0, 0, 0, 3600)); },
       Bytes({0x00, 0x5C, 0x6C, 0x29, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0x0E, 0, 0})},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.write), c.expected) << c.name;
}

TEST(BinaryValueEncoding, ARecordOfEveryKindReadsBackInOrder) {
  const std::string record = Written([](DataWriter& w) {
    WriteUint8(w, std::uint8_t{0xFF});
    WriteUint8(w, std::uint32_t{0x1FE});
    WriteBool(w, true);
    WriteUint16(w, 0xFFFE);
    WriteInt32(w, std::numeric_limits<std::int32_t>::min());
    WriteUint32(w, 0xFFFFFFFD);
    WriteInt64(w, -1234567890123456789);
    WriteUint64(w, 0xFEDCBA9876543210);
    WriteDouble(w, 0.1);
    WriteSizedString(w, "after the numbers");
    WriteDate(w, Date(29, 2, 2024));
    WriteTimeOfDay(w, TimeOfDay(23, 59, 58));
    WriteDateTime(w, At(2026, 7, 4, 12, 30, 15, -5 * 3600));
  });
  EXPECT_EQ(record.size(), 1 + 1 + 1 + 2 + 4 + 4 + 8 + 8 + 8 + (4 + 17) + 6 + 3 + 12);

  ConstDataReader reader{ConstData(record)};
  std::uint8_t u8 = 0;
  std::uint32_t u8Wide = 0;
  bool flag = false;
  std::uint16_t u16 = 0;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
  std::int64_t i64 = 0;
  std::uint64_t u64 = 0;
  double d = 0;
  std::string text;
  Date date;
  TimeOfDay time;
  DateTime dateTime;
  ReadUint8(reader, u8);
  ReadUint8(reader, u8Wide);
  ReadBool(reader, flag);
  ReadUint16(reader, u16);
  ReadInt32(reader, i32);
  ReadUint32(reader, u32);
  ReadInt64(reader, i64);
  ReadUint64(reader, u64);
  ReadDouble(reader, d);
  ReadSizedStdString(reader, text);
  ReadDate(reader, date);
  ReadTimeOfDay(reader, time);
  ReadDateTime(reader, dateTime);

  EXPECT_EQ(u8, 0xFF);
  EXPECT_EQ(u8Wide, 0xFEu);
  EXPECT_TRUE(flag);
  EXPECT_EQ(u16, 0xFFFE);
  EXPECT_EQ(i32, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(u32, 0xFFFFFFFDu);
  EXPECT_EQ(i64, -1234567890123456789);
  EXPECT_EQ(u64, 0xFEDCBA9876543210u);
  EXPECT_EQ(d, 0.1);
  EXPECT_EQ(text, "after the numbers");
  EXPECT_EQ(date, Date(29, 2, 2024));
  EXPECT_EQ(time, TimeOfDay(23, 59, 58));
  EXPECT_EQ(dateTime.date, Date(4, 7, 2026));
  EXPECT_EQ(dateTime.time, TimeOfDay(12, 30, 15));
  EXPECT_EQ(dateTime.zone, TimeZone(-5 * 3600));
  EXPECT_TRUE(reader.AtEnd());
}

TEST(BinaryValueEncoding, AnyNonZeroByteReadsAsTrue) {
  for (int byte : {1, 2, 0x80, 0xFF}) {
    const std::string data = Bytes({byte});
    ConstDataReader reader{ConstData(data)};
    bool value = false;
    ReadBool(reader, value);
    EXPECT_TRUE(value) << byte;
  }
}

TEST(BinaryValueEncoding, DateTimesKeepTheirLocalReadingAndZone) {
  const DateTime cases[] = {
      At(1970, 1, 1, 0, 0, 0, 3600),     At(1969, 12, 31, 23, 59, 59, 0), At(2026, 3, 29, 2, 30, 0, 13 * 3600),
      At(1900, 2, 28, 6, 0, 0, -12 * 3600), At(9999, 12, 31, 23, 59, 59, 5 * 3600 + 45 * 60),
  };
  for (const DateTime& value : cases) {
    const std::string bytes = Written([&](DataWriter& w) { WriteDateTime(w, value); });
    ASSERT_EQ(bytes.size(), 12u);
    ConstDataReader reader{ConstData(bytes)};
    DateTime read;
    ReadDateTime(reader, read);
    EXPECT_EQ(read.date, value.date) << value.date.year;
    EXPECT_EQ(read.time, value.time) << value.date.year;
    EXPECT_EQ(read.zone, value.zone) << value.date.year;
  }
}

TEST(BinaryValueEncoding, FixedWidthReadsRaiseNoMoreDataOnShortInput) {
  const std::string data = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  struct Case {
    const char* name;
    std::size_t needed;
    std::function<void(DataReader&)> read;
  } cases[] = {
      {"uint8", 1, [](DataReader& r) { std::uint8_t v; ReadUint8(r, v); }},
      {"uint16", 2, [](DataReader& r) { std::uint16_t v; ReadUint16(r, v); }},
      {"uint32", 4, [](DataReader& r) { std::uint32_t v; ReadUint32(r, v); }},
      {"uint64", 8, [](DataReader& r) { std::uint64_t v; ReadUint64(r, v); }},
      {"date", 6, [](DataReader& r) { Date v; ReadDate(r, v); }},
      {"time of day", 3, [](DataReader& r) { TimeOfDay v; ReadTimeOfDay(r, v); }},
      {"date-time", 12, [](DataReader& r) { DateTime v; ReadDateTime(r, v); }},
  };
  for (const Case& c : cases) {
    ConstDataReader exact{ConstData(data.data(), c.needed)};
    EXPECT_NO_THROW(c.read(exact)) << c.name;
    EXPECT_TRUE(exact.AtEnd()) << c.name;
    ConstDataReader shortReader{ConstData(data.data(), c.needed - 1)};
    EXPECT_THROW(c.read(shortReader), NoMoreData) << c.name;
  }
}

TEST(BinaryValueEncoding, SizedDataRoundTripsThroughEveryReadingForm) {
  for (std::size_t length : {0u, 1u, 63u, 64u, 65u, 1000u, 100000u}) {
    std::string value(length, '\0');
    for (std::size_t i = 0; i < length; ++i) value[i] = static_cast<char>(i * 7 + 3);
    const std::string bytes = Written([&](DataWriter& w) {
      WriteSizedString(w, value);
      WriteUint8(w, std::uint8_t{0x5A});
    });
    ASSERT_EQ(bytes.size(), 4 + length + 1);

    auto expectRestIsTheMarker = [](DataReader& reader) {
      std::uint8_t marker = 0;
      ReadUint8(reader, marker);
      EXPECT_EQ(marker, 0x5A);
    };
    {
      ConstDataReader reader{ConstData(bytes)};
      AutoUString<UTF8> text(UTF8Ref("previous"));
      ReadSizedData(reader, text);
      EXPECT_EQ(text.ToStdString(), value) << length;
      expectRestIsTheMarker(reader);
    }
    {
      ConstDataReader reader{ConstData(bytes)};
      std::string text = "previous";
      ReadSizedStdString(reader, text);
      EXPECT_EQ(text, value) << length;
      expectRestIsTheMarker(reader);
    }
    {
      ConstDataReader reader{ConstData(bytes)};
      CopiedUString<UTF8> text;
      ReadSizedText(reader, text);
      EXPECT_EQ(text.ToStdString(), value) << length;
      EXPECT_EQ(text.Capacity(), std::max<std::size_t>(length, AutoUString<UTF8>::InlineCapacity));
      expectRestIsTheMarker(reader);
    }
    {
      ConstDataReader reader{ConstData(bytes)};
      SharedUString text;
      ReadSizedText(reader, text);
      EXPECT_EQ(text.ToStdString(), value) << length;
      expectRestIsTheMarker(reader);
    }
    {
      TrickleReader reader(bytes);
      EXPECT_EQ(ReadSizedTextAs<AutoUString<UTF8>>(reader).ToStdString(), value) << length;
      expectRestIsTheMarker(reader);
    }
    {
      ConstDataReader reader{ConstData(bytes)};
      EXPECT_EQ(ReadSizedTextAs<CopiedUString<UTF8>>(reader).ToStdString(), value) << length;
      expectRestIsTheMarker(reader);
    }
  }
}

// A length of FF FF FF FF is refused before any byte after it is read; a
// length beyond the end of the input runs out of data. Either way the target
// keeps its value.
TEST(BinaryValueEncoding, BadLengthsLeaveTheTargetAlone) {
  struct Case {
    const char* name;
    std::string bytes;
    bool overflow;
  } cases[] = {
      {"all ones", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'x'}), true},
      {"past the end", Bytes({5, 0, 0, 0, 'a', 'b'}), false},
      {"past the end of a long value", Bytes({0x00, 0x01, 0, 0}) + std::string(200, 'z'), false},
      {"truncated length", Bytes({1, 0}), false},
  };
  for (const Case& c : cases) {
    auto expectFailure = [&](const std::function<void(DataReader&)>& read) {
      ConstDataReader reader{ConstData(c.bytes)};
      if (c.overflow) {
        EXPECT_THROW(read(reader), RequiredValueWouldOverflow) << c.name;
        std::uint8_t next = 0;
        ReadUint8(reader, next);
        EXPECT_EQ(next, 'x') << c.name;
      } else {
        EXPECT_THROW(read(reader), NoMoreData) << c.name;
      }
    };
    AutoUString<UTF8> text(UTF8Ref("kept"));
    expectFailure([&](DataReader& r) { ReadSizedData(r, text); });
    EXPECT_EQ(text.ToStdString(), "kept") << c.name;
    std::string narrow = "kept";
    expectFailure([&](DataReader& r) { ReadSizedStdString(r, narrow); });
    EXPECT_EQ(narrow, "kept") << c.name;
    SharedUString shared(AutoUString<UTF8>(UTF8Ref("kept")));
    expectFailure([&](DataReader& r) { ReadSizedText(r, shared); });
    EXPECT_EQ(shared.ToStdString(), "kept") << c.name;
  }
}

// A length claiming about 2 GB over a short source: the reader is never asked
// to fill more room than the bytes that have arrived (the first 64 bytes fit
// in the text itself), so nothing near the claimed size is reserved.
TEST(BinaryValueEncoding, ClaimedLengthsAreBoundedByTheBytesThatArrive) {
  for (std::size_t available : {0u, 10u, 64u, 10000u}) {
    const std::string bytes = Bytes({0x00, 0x00, 0x00, 0x80}) + std::string(available, 'q');
    {
      TrickleReader reader(bytes);
      AutoUString<UTF8> text;
      EXPECT_THROW(ReadSizedData(reader, text), NoMoreData) << available;
      EXPECT_LE(reader.largestRange, std::max<std::size_t>(available, 64)) << available;
      EXPECT_TRUE(text.Empty());
    }
    {
      TrickleReader reader(bytes);
      std::string text;
      EXPECT_THROW(ReadSizedStdString(reader, text), NoMoreData) << available;
      EXPECT_LE(reader.largestRange, std::max<std::size_t>(available, 64)) << available;
    }
    {
      ConstDataReader reader{ConstData(bytes)};
      AutoUString<UTF8> text;
      EXPECT_THROW(ReadSizedData(reader, text), NoMoreData) << available;
    }
  }
}

// The length must fit 32 bits and must not be the one value readers refuse.
// The ranges are never read: the writer refuses them from their length alone.
TEST(BinaryValueEncoding, RangesTooLongForTheLengthAreNotWritten) {
  static const std::uint8_t anchor = 0;
  for (std::uint64_t length : {std::uint64_t{0xFFFFFFFF}, std::uint64_t{1} << 32, std::uint64_t{5} << 32}) {
    const ConstData huge(&anchor, static_cast<std::size_t>(length));
    std::string out;
    StringReceiver receiver(out);
    receiver.Start();
    EXPECT_THROW(WriteSizedData(receiver, huge), RequiredValueWouldOverflow) << length;
    EXPECT_TRUE(out.empty()) << length;
  }
}

}  // namespace
