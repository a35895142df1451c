// A database connection of kind SQL Server or Relda whose statements run
// nowhere: a recording ODBC driver keeps the text of every statement executed
// or prepared on it, answers with no rows, and can fail the next statement
// or connect with a diagnostic record. Query code for those servers, which cannot run
// here, is checked through it. Needs PostgresTestEnvironment, which registers
// the driver and its data sources.
#pragma once

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/DatabaseKind.h"

#include <memory>
#include <string>
#include <vector>

class RecordingConnection {
public:
  static constexpr const char* SQLServerDataSource = "HestralRecordingSQLServer";
  static constexpr const char* ReldaDataSource = "HestralRecordingRelda";

  // Parameters of the DSN form that lead to the recording driver.
  static DatabaseConnectionParameters Parameters(DatabaseKind kind);

  // Kind SQL Server or Relda; the kind comes from the data source's driver.
  explicit RecordingConnection(DatabaseKind kind);

  DatabaseConnection& Connection() const noexcept { return *connection_; }
  // The texts recorded since the last call, in order, by any recording
  // connection of the program.
  static std::vector<std::string> TakeStatements();
  // The next statement executed or prepared, or the next connect, fails
  // with this record.
  static void FailNext(const std::string& sqlState, int nativeError, const std::string& message);

  // The odbcinst.ini and odbc.ini sections that register the driver.
  static std::string DriverSections();
  static std::string DataSourceSections();

private:
  std::unique_ptr<DatabaseConnection> connection_;
};
