#include "Shared/Database/ODBCColumnReading.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Answers SQLGetData calls for one value the way a driver does: a piece that
// does not fit fills the buffer (character data ending in a terminator) and
// reports the bytes that remained, or SQL_NO_TOTAL.
struct FakeColumn {
  FakeColumn(std::string bytes, bool isWide, bool null = false, bool withoutTotal = false)
      : value(std::move(bytes)), wide(isWide), isNull(null), noTotal(withoutTotal) {}

  std::string value;  // the bytes the driver delivers
  bool wide = false;
  bool isNull = false;
  bool noTotal = false;
  std::size_t offset = 0;
  std::vector<SQLLEN> bufferSizes;

  SQLRETURN operator()(void* buffer, SQLLEN bytes, SQLLEN* indicator) {
    bufferSizes.push_back(bytes);
    if (isNull) {
      *indicator = SQL_NULL_DATA;
      return SQL_SUCCESS;
    }
    const std::size_t remaining = value.size() - offset;
    const std::size_t terminator = wide ? 2 : 0;
    const auto room = static_cast<std::size_t>(bytes);
    if (remaining + terminator <= room) {
      std::memcpy(buffer, value.data() + offset, remaining);
      std::memset(static_cast<char*>(buffer) + remaining, 0, terminator);
      offset = value.size();
      *indicator = static_cast<SQLLEN>(remaining);
      return SQL_SUCCESS;
    }
    const std::size_t piece = room - terminator;
    std::memcpy(buffer, value.data() + offset, piece);
    std::memset(static_cast<char*>(buffer) + piece, 0, terminator);
    offset += piece;
    *indicator = noTotal ? SQL_NO_TOTAL : static_cast<SQLLEN>(remaining);
    return SQL_SUCCESS_WITH_INFO;
  }
};

std::string Bytes(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i * 7 + 1);
  return bytes;
}

const auto failOnError = [](SQLRETURN code) { throw std::runtime_error("code " + std::to_string(code)); };

TEST(ReadColumnInChunks, SizesTheSecondCallFromTheDriversTotal) {
  struct Case {
    bool wide;
    std::size_t units;
    std::vector<SQLLEN> bufferSizes;
  } cases[] = {
      {true, 0, {2048}},
      {true, 1023, {2048}},
      // The terminator does not fit beside 1024 characters.
      {true, 1024, {2048, 4}},
      {true, 1025, {2048, 6}},
      {true, 5000, {2048, 2 * 5001 - 2046}},
      {false, 1024, {1024}},
      {false, 1025, {1024, 2}},
      {false, 5000, {1024, 5001 - 1024}},
  };
  for (const Case& c : cases) {
    FakeColumn column{Bytes(c.units * (c.wide ? 2 : 1)), c.wide};
    if (c.wide) {
      std::u16string target;
      EXPECT_EQ(ReadColumnInChunks(target, column, failOnError), static_cast<std::int64_t>(c.units)) << c.units;
      EXPECT_EQ(std::memcmp(target.data(), column.value.data(), column.value.size()), 0) << c.units;
    } else {
      std::string target;
      EXPECT_EQ(ReadColumnInChunks(target, column, failOnError), static_cast<std::int64_t>(c.units)) << c.units;
      EXPECT_EQ(target, column.value) << c.units;
    }
    EXPECT_EQ(column.bufferSizes, c.bufferSizes) << c.units << (c.wide ? " wide" : " binary");
  }
}

TEST(ReadColumnInChunks, DoublesWhenTheDriverGivesNoTotal) {
  FakeColumn column{Bytes(5000), false, false, true};
  std::string target;
  EXPECT_EQ(ReadColumnInChunks(target, column, failOnError), 5000);
  EXPECT_EQ(target, column.value);
  EXPECT_EQ(column.bufferSizes, (std::vector<SQLLEN>{1024, 1024, 2048, 4096}));

  FakeColumn wide{Bytes(2 * 3000), true, false, true};
  std::u16string text;
  EXPECT_EQ(ReadColumnInChunks(text, wide, failOnError), 3000);
  EXPECT_EQ(std::memcmp(text.data(), wide.value.data(), wide.value.size()), 0);
  // Each piece's terminator is overwritten by the next piece.
  EXPECT_EQ(wide.bufferSizes, (std::vector<SQLLEN>{2048, 2050, 4098}));
}

TEST(ReadColumnInChunks, NullEmptiesTheTargetAndErrorsGoToTheCheck) {
  FakeColumn column{"", false, true};
  std::string target = "old";
  EXPECT_EQ(ReadColumnInChunks(target, column, failOnError), -1);
  EXPECT_TRUE(target.empty());
  EXPECT_THROW(ReadColumnInChunks(
                   target, [](void*, SQLLEN, SQLLEN* indicator) { *indicator = 0; return SQLRETURN(SQL_ERROR); },
                   failOnError),
               std::runtime_error);
}

}  // namespace
