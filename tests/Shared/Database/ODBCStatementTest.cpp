#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCColumns.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/SQLTimestamp.h"
#include "Shared/Portable/Charsets/WindowsCharacterSetResult.h"
#include "tests/Support/PostgresTestServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ODBCStatementTest : public PostgresDatabaseTest {
protected:
  void SetUp() override {
    PostgresDatabaseTest::SetUp();
    connection_ = Connect();
  }
  ODBCStatement Statement() { return ODBCStatement(connection_->GetODBCConnection()); }
  void Run(const std::string& sql) { Statement().ExecuteDirect(sql); }

  std::unique_ptr<DatabaseConnection> connection_;
};

// Text of the length, with characters of one to four UTF-8 bytes so that
// pieces end inside multi-unit characters too.
std::string TextOfLength(std::size_t characters) {
  const char* const samples[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  std::string text;
  std::size_t units = 0;
  for (std::size_t i = 0; units < characters; ++i) {
    const char* sample = samples[i % 4];
    // A four-byte character is two UTF-16 units; keep the count exact.
    if (i % 4 == 3 && units + 2 > characters) sample = "b";
    text += sample;
    units += (sample == samples[3]) ? 2 : 1;
  }
  return text;
}

TEST_F(ODBCStatementTest, ReadsTextAndBinaryValuesOfEverySize) {
  Run("CREATE TABLE t (id int, txt text, bin bytea)");
  const std::size_t lengths[] = {0, 1, 1023, 1024, 1025, 2047, 2048, 70000};
  for (const std::size_t length : lengths) {
    const std::string text = TextOfLength(length);
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 31) & 0xFF);
    ODBCStatement insert = Statement();
    WideStringParameter textParameter;
    textParameter.Bind(insert, 1, text);
    SQLLEN bytesLength = static_cast<SQLLEN>(length);
    insert.CheckResult(SQLBindParameter(insert.GetHandle(), 2, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                                        0, 0, bytes.data(), 0, &bytesLength));
    insert.ExecuteDirect("INSERT INTO t VALUES (" + std::to_string(length) + ", ?, ?)");

    ODBCStatement select = Statement();
    select.ExecuteDirect("SELECT txt, bin, txt, bin FROM t WHERE id = " + std::to_string(length));
    ASSERT_TRUE(select.Fetch());
    EXPECT_EQ(select.GetStringColumn(1).ToStdString(), text) << length;
    std::string read;
    EXPECT_EQ(select.GetColumnInto(2, read), static_cast<std::int64_t>(length));
    EXPECT_EQ(read, bytes) << length;
    // Columns can be read only once each, in order: read the second pair too.
    EXPECT_EQ(select.GetStringColumn(3).ToStdString(), text);
    AutoUString<Binary8Bit> into;
    EXPECT_EQ(select.GetBinaryColumnInto(4, into), length == 0 ? -1 : static_cast<std::int64_t>(length));
    EXPECT_EQ(into.ToStdString(), bytes);
    EXPECT_FALSE(select.Fetch());
    EXPECT_FALSE(select.Fetch());
  }
}

TEST_F(ODBCStatementTest, NullColumnsReadAsEmptyOrMinusOne) {
  ODBCStatement select = Statement();
  select.ExecuteDirect("SELECT NULL::text, NULL::bytea, NULL::bytea, NULL::bytea, ''::bytea, ''::bytea");
  ASSERT_TRUE(select.Fetch());
  EXPECT_EQ(select.GetStringColumn(1).ToStdString(), "");
  AutoUString<Binary8Bit> into(UStringRef<Binary8Bit>("old"));
  EXPECT_EQ(select.GetBinaryColumnInto(2, into), -1);
  EXPECT_TRUE(into.Empty());
  std::string bytes = "old";
  EXPECT_EQ(select.GetColumnInto(3, bytes), -1);
  EXPECT_TRUE(bytes.empty());
  std::uint8_t storage[4];
  GrowableBuffer buffer(MutableData(storage, storage + sizeof storage));
  EXPECT_EQ(select.GetBinaryColumnBuffer(4, buffer), -1);
  EXPECT_EQ(buffer.Filled().Length(), 0u);
  EXPECT_EQ(select.GetColumnInto(5, bytes), 0);
  EXPECT_EQ(select.GetBinaryColumnInto(6, into), -1);
}

TEST_F(ODBCStatementTest, BinaryBufferGrowsBeyondTheCallersStorage) {
  ODBCStatement select = Statement();
  select.ExecuteDirect("SELECT decode(repeat('0102', 3000), 'hex')");
  ASSERT_TRUE(select.Fetch());
  std::uint8_t storage[16];
  GrowableBuffer buffer(MutableData(storage, storage + sizeof storage));
  EXPECT_EQ(select.GetBinaryColumnBuffer(1, buffer), 6000);
  ASSERT_EQ(buffer.Filled().Length(), 6000u);
  EXPECT_EQ(buffer.Filled().begin[0], 1);
  EXPECT_EQ(buffer.Filled().begin[5999], 2);
}

TEST_F(ODBCStatementTest, CharParametersBindEmptyTextAsNullOnlyWhenAsked) {
  struct Case {
    std::string text;
    bool emptyIsNull;
    std::string expected;
  } cases[] = {
      {"", true, "null"},
      {"", false, "0:"},
      {"abc", true, "3:abc"},
      {"gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80", false, "6:gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80"},
      // Longer than declared: handed over whole.
      {std::string(40, 'x'), false, "40:" + std::string(40, 'x')},
  };
  for (const Case& c : cases) {
    ODBCStatement select = Statement();
    SQLBindCharParameter<32> parameter;
    parameter.Bind(select, 1, c.text, c.emptyIsNull);
    select.ExecuteDirect("SELECT COALESCE(length(x) || ':' || x, 'null') FROM (SELECT ?::text AS x) AS s");
    ASSERT_TRUE(select.Fetch());
    EXPECT_EQ(select.GetStringColumn(1).ToStdString(), c.expected) << c.text;
  }
  ODBCStatement select = Statement();
  SQLBindCharParameter<32> parameter;
  EXPECT_THROW(parameter.Bind(select, 1, "bad \xC3", false), WindowsCharacterSetResult);
}

TEST_F(ODBCStatementTest, FixedColumnsReadTheirBuffers) {
  ODBCStatement select = Statement();
  SQLTextColumn<4> shortText;
  SQLTextColumn<32> nullText;
  SQLIntegerColumn big(*connection_);
  SQLIntegerColumn negative(*connection_);
  shortText.Bind(select, 1);
  nullText.Bind(select, 2);
  big.Bind(select, 3);
  negative.Bind(select, 4);
  select.ExecuteDirect("SELECT 'abcdefgh', NULL::text, 9007199254740993::bigint, -2::bigint");
  ASSERT_TRUE(select.Fetch());
  EXPECT_EQ(shortText.GetText().ToStdString(), "abcd");
  EXPECT_EQ(nullText.GetText().ToStdString(), "");
  EXPECT_EQ(big.GetValue(), 9007199254740993);
  EXPECT_EQ(negative.GetValue(), -2);
  EXPECT_FALSE(select.Fetch());
}

TEST(SQLIntegerColumn, ReadsSQLServerBytesMostSignificantFirst) {
  struct Case {
    std::uint8_t bytes[8];
    std::int64_t value;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 1, 0}, 256},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}, -2},
      {{0x80, 0, 0, 0, 0, 0, 0, 0}, INT64_MIN},
      {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}, 0x0102030405060708},
  };
  for (const Case& c : cases) {
    SQLIntegerColumn column(DatabaseKind::SQLServer);
    std::copy(std::begin(c.bytes), std::end(c.bytes), column.Bytes());
    EXPECT_EQ(column.GetValue(), c.value);
  }
}

TEST_F(ODBCStatementTest, StreamsParameterDataWhileExecuting) {
  Run("CREATE TABLE blobs (data bytea)");
  ODBCStatement insert = Statement();
  SQLLEN atExecution = SQL_LEN_DATA_AT_EXEC(0);
  int token = 1;
  insert.CheckResult(SQLBindParameter(insert.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, 0,
                                      0, &token, 0, &atExecution));
  ODBCDataAtExecution data = insert.ExecuteDirectWithData("INSERT INTO blobs VALUES (?)");
  EXPECT_EQ(data.LastResult(), SQL_NEED_DATA);
  EXPECT_EQ(data.Token(), &token);
  const std::string pieces[] = {std::string(1000, 'a'), "", std::string(5000, 'b'), "tail"};
  std::string all;
  for (const std::string& piece : pieces) {
    data.PutData(UTF8Ref(piece).AsData());
    all += piece;
  }
  data.PutData(ConstData());
  data.Finish();
  EXPECT_EQ(data.LastResult(), SQL_SUCCESS);

  // An empty value is one empty piece.
  ODBCDataAtExecution empty = insert.ExecuteDirectWithData("INSERT INTO blobs VALUES (?)");
  empty.PutData(ConstData());
  empty.PutData(ConstData());
  empty.Finish();

  ODBCStatement select = Statement();
  select.ExecuteDirect("SELECT data FROM blobs ORDER BY length(data) DESC");
  ASSERT_TRUE(select.Fetch());
  EXPECT_EQ(select.GetBinaryColumn(1).ToStdString(), all);
  ASSERT_TRUE(select.Fetch());
  std::string bytes = "old";
  EXPECT_EQ(select.GetColumnInto(1, bytes), 0);
}

TEST_F(ODBCStatementTest, PreparedStatementsRunAgainAfterClosingTheCursor) {
  Run("CREATE TABLE n (v int)");
  ODBCStatement insert = Statement();
  SQLINTEGER value = 0;
  insert.CheckResult(SQLBindParameter(insert.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &value,
                                      0, nullptr));
  insert.Prepare("INSERT INTO n VALUES (?)");
  for (value = 1; value <= 3; ++value) {
    insert.Execute();
    EXPECT_EQ(insert.GetRowCount(), 1);
    insert.CloseCursor();
  }
  insert.ResetParameters();

  ODBCStatement update = Statement();
  update.ExecuteDirect("UPDATE n SET v = v + 10");
  EXPECT_EQ(update.GetRowCount(), 3);

  ODBCStatement select = Statement();
  SQLIntegerColumn sum(*connection_);
  sum.Bind(select, 1);
  select.ExecuteDirect("SELECT sum(v) FROM n");
  ASSERT_TRUE(select.Fetch());
  EXPECT_EQ(sum.GetValue(), 36);
  select.CloseCursor();
  select.UnbindColumns();
  EXPECT_TRUE(select.ExecuteDirectHasRows("SELECT v FROM n"));
}

TEST_F(ODBCStatementTest, ParameterArraysSendManyRowsWithOneExecute) {
  Run("CREATE TABLE rows (v int, name text)");
  struct Row {
    SQLINTEGER v;
    SQLLEN vIndicator;
    char16_t name[8];
    SQLLEN nameIndicator;
  } rows[3] = {
      {1, 0, u"one", 6},
      {2, 0, u"two", 6},
      {3, 0, u"", SQL_NULL_DATA},
  };
  ODBCStatement insert = Statement();
  insert.SetAttribute(SQL_ATTR_PARAM_BIND_TYPE, sizeof(Row));
  insert.SetAttribute(SQL_ATTR_PARAMSET_SIZE, 3);
  insert.CheckResult(SQLBindParameter(insert.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                      &rows[0].v, 0, &rows[0].vIndicator));
  insert.CheckResult(SQLBindParameter(insert.GetHandle(), 2, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 7, 0,
                                      rows[0].name, sizeof rows[0].name, &rows[0].nameIndicator));
  insert.ExecuteDirect("INSERT INTO rows VALUES (?, ?)");

  ODBCStatement select = Statement();
  select.ExecuteDirect("SELECT string_agg(v || ':' || COALESCE(name, 'null'), ',' ORDER BY v) FROM rows");
  ASSERT_TRUE(select.Fetch());
  EXPECT_EQ(select.GetStringColumn(1).ToStdString(), "1:one,2:two,3:null");
}

TEST_F(ODBCStatementTest, BatchesRunEveryStatementAndRaiseTheirErrors) {
  Run("CREATE TABLE b (v int)");
  Statement().ExecuteDirectAllResults("INSERT INTO b VALUES (1); INSERT INTO b VALUES (2); SELECT 1");
  EXPECT_THROW(Statement().ExecuteDirectAllResults("INSERT INTO b VALUES (3); SELECT * FROM missing_table"),
               InvalidObjectError);
  ODBCStatement select = Statement();
  select.ExecuteDirect("SELECT count(*) FROM b");
  ASSERT_TRUE(select.Fetch());
  EXPECT_EQ(select.GetStringColumn(1).ToStdString(), "2");
  EXPECT_TRUE(ExecuteSQLOnConnectionHandle(connection_->GetODBCConnection(), "SELECT 1"));
}

TEST_F(ODBCStatementTest, TimestampsTravelFieldForField) {
  Run("CREATE TABLE times (at timestamp)");
  const DateTime value(Date(29, 2, 2024), TimeOfDay(23, 59, 58), TimeZone());
  SQL_TIMESTAMP_STRUCT stamp = SQLTimestampFromDateTime(value);
  ODBCStatement insert = Statement();
  insert.CheckResult(SQLBindParameter(insert.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_TIMESTAMP, SQL_TIMESTAMP, 19, 3,
                                      &stamp, 0, nullptr));
  insert.ExecuteDirect("INSERT INTO times VALUES (?)");

  ODBCStatement select = Statement();
  SQL_TIMESTAMP_STRUCT read{};
  SQLLEN indicator = 0;
  select.CheckResult(SQLBindCol(select.GetHandle(), 1, SQL_C_TIMESTAMP, &read, sizeof read, &indicator));
  select.ExecuteDirect("SELECT at, to_char(at, 'YYYY-MM-DD HH24:MI:SS') FROM times");
  ASSERT_TRUE(select.Fetch());
  EXPECT_EQ(select.GetStringColumn(2).ToStdString(), "2024-02-29 23:59:58");
  const DateTime back = DateTimeFromSQLTimestamp(read);
  EXPECT_EQ(back.date, value.date);
  EXPECT_EQ(back.time, value.time);
}

TEST(SQLTimestampFromDateTime, AcceptsOnlyValidDatesFrom1815To9999) {
  struct Case {
    Date date;
    TimeOfDay time;
    bool valid;
  } cases[] = {
      {Date(1, 1, 1815), TimeOfDay(0, 0, 0), true},        {Date(31, 12, 1814), TimeOfDay(23, 59, 59), false},
      {Date(31, 12, 9999), TimeOfDay(23, 59, 59), true},   {Date(1, 1, 10000), TimeOfDay(0, 0, 0), false},
      {Date(29, 2, 2023), TimeOfDay(0, 0, 0), false},      {Date(1, 13, 2000), TimeOfDay(0, 0, 0), false},
      {Date(1, 1, 2000), TimeOfDay(24, 0, 0), false},
  };
  for (const Case& c : cases) {
    const DateTime value(c.date, c.time, TimeZone());
    if (c.valid) {
      const SQL_TIMESTAMP_STRUCT stamp = SQLTimestampFromDateTime(value);
      EXPECT_EQ(stamp.year, static_cast<SQLSMALLINT>(c.date.year));
      EXPECT_EQ(stamp.fraction, 0u);
    } else {
      EXPECT_THROW(SQLTimestampFromDateTime(value), InvalidSQLTimeStampError) << c.date.year;
    }
  }
}

}  // namespace
