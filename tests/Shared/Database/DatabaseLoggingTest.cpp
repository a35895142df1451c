#include "Shared/Database/ODBCDiagnostics.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DatabaseLogging, StatementsAndDiagnosticsGoToTheirCategories) {
  auto* writer = new RecordingLogWriter({"debug", "database"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};

  ODBCDiagnosticRecord record;
  record.sqlState = "01004";
  record.message = AutoUString<UTF8>(UTF8Ref("String data, right truncated"));
  const std::vector<ODBCDiagnosticRecord> records{record};
  ThrowODBCDiagnosticRecords(1, records);
  ASSERT_FALSE(writer->Formatted().empty());
  EXPECT_EQ(writer->Formatted().back(), "Successful ODBC call returned:\nString data, right truncated (01004: 0)");
  EXPECT_THROW(ThrowODBCDiagnosticRecords(-1, records), ODBCException);
  EXPECT_EQ(writer->Formatted().back(), "String data, right truncated (01004: 0)");

  const RecordingConnection connection(DatabaseKind::SQLServer);
  ODBCStatement statement(connection.Connection().GetODBCConnection());
  statement.ExecuteDirect("SELECT Name FROM T");
  EXPECT_EQ(writer->Formatted().back(), "SELECT Name FROM T");
  statement.Prepare("UPDATE T SET Name = ?");
  EXPECT_EQ(writer->Formatted().back(), "UPDATE T SET Name = ?");
}

}  // namespace
