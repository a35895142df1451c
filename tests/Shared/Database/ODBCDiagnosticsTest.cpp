#include "Shared/Database/ODBCDiagnostics.h"
#include "Shared/Database/ODBCException.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

ODBCDiagnosticRecord Record(std::string state, std::int32_t native, std::string message = "m") {
  ODBCDiagnosticRecord record;
  record.sqlState = std::move(state);
  record.nativeError = native;
  record.message = AutoUString<UTF8>(UTF8Ref(message));
  return record;
}

// The class raised for the records, by name, with its message.
std::pair<std::string, std::string> Raised(std::int16_t code, const std::vector<ODBCDiagnosticRecord>& records) {
  try {
    ThrowODBCDiagnosticRecords(code, records);
  } catch (const DebuggableException& e) {
    return {typeid(e).name(), e.GetMessage().ToStdString()};
  }
  return {"nothing", ""};
}

template <class T>
std::string Name() {
  return typeid(T).name();
}

TEST(ThrowODBCDiagnostics, ChoosesTheClassFromTheLastMatchingRecord) {
  const std::string connection = Name<DatabaseConnectionError>();
  const std::string generic = Name<ODBCException>();
  struct Case {
    std::vector<ODBCDiagnosticRecord> records;
    std::string expected;
  } cases[] = {
      {{Record("08001", 0)}, connection},
      {{Record("08S01", 0)}, connection},
      {{Record("S1T00", 0)}, Name<DatabaseTimeoutExpiredError>()},
      {{Record("37000", 4060)}, connection},
      {{Record("37000", 4061)}, generic},
      {{Record("08004", -30061)}, Name<ReldaDatabaseDoesNotExist>()},
      {{Record("08001", -1013)}, Name<ReldaDatabaseDoesNotExist>()},
      {{Record("58031", -1031)}, Name<ReldaDatabaseDirectoryDoesNotExist>()},
      {{Record("58031", -1030)}, generic},
      {{Record("01000", 10054)}, connection},
      {{Record("01000", 0)}, generic},
      {{Record("40001", 1205)}, Name<DatabaseDeadlockException>()},
      {{Record("42000", 922)}, Name<DatabaseRestoringError>()},
      {{Record("S0002", 208)}, Name<InvalidObjectError>()},
      {{Record("HY000", -30081)}, connection},
      {{Record("42000", 0, "[x] General network error. Check your network documentation. more")}, connection},
      {{Record("42000", 0, "general network error. check your network documentation.")}, generic},
      {{Record("08S01", 0), Record("42000", 0)}, connection},
      {{Record("40001", 0), Record("42000", 922)}, Name<DatabaseRestoringError>()},
      {{Record("08S01", 0), Record("40001", 0)}, Name<DatabaseDeadlockException>()},
      {{Record("s1t00", 0)}, generic},
      {{Record("42S02", 0)}, generic},
      // PostgreSQL's own states.
      {{Record("57P01", 7)}, connection},
      {{Record("08006", 7)}, connection},
      {{Record("28P01", 7)}, connection},
      {{Record("3D000", 7)}, connection},
      {{Record("57014", 7)}, Name<DatabaseTimeoutExpiredError>()},
      {{Record("40P01", 7)}, Name<DatabaseDeadlockException>()},
      {{Record("42P01", 7)}, Name<InvalidObjectError>()},
      {{Record("23505", 7)}, generic},
      {{}, generic},
  };
  for (const Case& c : cases) {
    const std::string first = c.records.empty() ? "" : c.records.front().sqlState;
    EXPECT_EQ(Raised(-1, c.records).first, c.expected) << first << " of " << c.records.size();
  }
}

TEST(ThrowODBCDiagnostics, JoinsTheRecordsOneALine) {
  EXPECT_EQ(Raised(-1, {}).second, "Database Error: ");
  EXPECT_EQ(Raised(-1, {Record("08S01", 0, "Link lost"), Record("42000", 0, "Then this")}).second,
            "Database Error: Link lost (08S01: 0)\nThen this (42000: 0)");
  EXPECT_EQ(Raised(-1, {Record("40001", 0, "")}).second, "Database Error:  (40001: 0)");
}

TEST(ThrowODBCDiagnostics, WritesNativeNumbersInTheUsersFormat) {
  const ScopedEnvironmentVariable locale("LC_ALL", "en_US.UTF-8");
  EXPECT_EQ(Raised(-1, {Record("42000", 12345, "x")}).second, "Database Error: x (42000: 12,345)");
  EXPECT_EQ(Raised(-1, {Record("08004", -30061, "x")}).second, "Database Error: x (08004: -30,061)");
}

TEST(ThrowODBCDiagnostics, SuccessWithInformationNeverRaises) {
  EXPECT_EQ(Raised(1, {Record("08S01", 0), Record("40001", 0)}).first, "nothing");
  EXPECT_EQ(Raised(1, {}).first, "nothing");
}

TEST(CheckODBCResult, RaisesTheFixedTextsForCodesWithoutRecords) {
  struct Case {
    std::int16_t code;
    const char* message;
  } cases[] = {
      {-2, "Database Error: Invalid Handle"}, {2, "Database Error: Still Executing"},
      {99, "Database Error: Need Data"},      {100, "Database Error: No Data"},
      {7, "Database Error: Unknown ODBC Error"},
  };
  for (const Case& c : cases) {
    try {
      CheckODBCResult(c.code, nullptr, ODBCHandleType::None);
      ADD_FAILURE() << c.code;
    } catch (const ODBCException& e) {
      EXPECT_EQ(typeid(e), typeid(ODBCException));
      EXPECT_EQ(e.GetMessage().ToStdString(), c.message);
      EXPECT_EQ(e.ReturnCode(), 0);
      EXPECT_EQ(e.NativeError(), 0);
    }
  }
  EXPECT_NO_THROW(CheckODBCResult(0, nullptr, ODBCHandleType::None));
  EXPECT_NO_THROW(CheckODBCResult(1, nullptr, ODBCHandleType::None));
  EXPECT_THROW(CheckODBCResult(-1, nullptr, ODBCHandleType::None), ODBCException);
}

TEST(ODBCException, FixedMessagesAndTheClassTree) {
  EXPECT_EQ(NothingReturnedFromQuery().GetMessage().ToStdString(),
            "Database Error: A database query unexpectedly failed to return any results.");
  EXPECT_EQ(DatabaseDeadlockException().GetMessage().ToStdString(),
            "Database Error: A database transaction encountered a deadlock and has been terminated.");
  // A handler for lost connections sees a restoring database, and nothing
  // that concerns only the statement or a missing Relda database.
  EXPECT_NE(dynamic_cast<const DatabaseConnectionError*>(static_cast<const ODBCException*>(
                &static_cast<const DatabaseRestoringError&>(DatabaseRestoringError(UTF8Ref("x"))))),
            nullptr);
  const DatabaseTimeoutExpiredError timeout(UTF8Ref("t"));
  EXPECT_EQ(dynamic_cast<const DatabaseConnectionError*>(static_cast<const ODBCException*>(&timeout)), nullptr);
  EXPECT_NE(dynamic_cast<const NonDumpableException*>(static_cast<const ODBCException*>(&timeout)), nullptr);
  const ReldaDatabaseDoesNotExist missing(UTF8Ref("r"));
  EXPECT_EQ(dynamic_cast<const DatabaseConnectionError*>(static_cast<const ODBCException*>(&missing)), nullptr);
}

}  // namespace
