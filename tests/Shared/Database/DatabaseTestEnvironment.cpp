#include "tests/Support/PostgresTestServer.h"

#include <gtest/gtest.h>

namespace {

// Besides the private server's source, sources whose drivers exist only by
// name: enough for the driver manager to list them.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new PostgresTestEnvironment(
    "[relda_source]\nDriver=Nerith Relda ODBC Driver - ReldaCOPY1\n\n"
    "[long_relda]\nDriver=A driver whose name is longer than thirty-two characters: Relda\n\n"
    "[pg_source]\nDriver=PostgreSQL Unicode\n\n"
    "[mssql_source]\nDriver=ODBC Driver 18 for SQL Server\n\n"));

}  // namespace
