// Tests of the PostgreSQL routines of the server database, on a database
// cloned from the schema template. Routines are called as the programs call
// them: "SELECT * FROM routine(?, ...)" with the parameters bound, output
// parameters read as result columns.
#pragma once

#include "Shared/Database/DatabaseConnection.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <variant>

// Bytes of a binary parameter, written as hexadecimal digits.
struct HexBytes {
  std::string hex;
};

// The bytes of a text, for a binary parameter.
HexBytes BytesOf(const std::string& text);

// A bound parameter: SQL NULL, an integer, a 64-bit integer, text or bytes.
using RoutineParameter = std::variant<std::nullptr_t, std::int32_t, std::int64_t, std::string, HexBytes>;

// Runs a statement on a connection with the parameters bound in order. The
// result: each row's columns joined by "|", rows joined by line breaks; SQL
// NULL reads "NULL", binary values read as upper-case hexadecimal digits.
std::string RunRoutineStatement(DatabaseConnection& connection, const std::string& sql,
                                std::initializer_list<RoutineParameter> parameters = {});

class RoutineTest : public SchemaDatabaseTest {
protected:
  void SetUp() override;

  // The database's identity: this server's ID, the version vector issued
  // last, and a restore-repair time after the database's creation, so that
  // the repair does nothing unless a test moves it back.
  void SetServer(int serverID, const std::string& maxManyVersionHex = "00000000", std::int32_t maxObjectID = 1);

  // Inserts a row with the values given (SQL literals by column name); the
  // other columns that may be neither NULL nor left out take a zero of their
  // type (0, '', empty bytes, the current time).
  void Insert(const std::string& table, std::initializer_list<std::pair<std::string, std::string>> values);

  void Run(const std::string& sql) { RunRoutineStatement(*connection_, sql); }
  std::string Rows(const std::string& sql, std::initializer_list<RoutineParameter> parameters = {}) {
    return RunRoutineStatement(*connection_, sql, parameters);
  }

  std::unique_ptr<DatabaseConnection> connection_;
};
