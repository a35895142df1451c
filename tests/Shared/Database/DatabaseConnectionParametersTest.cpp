#include "Shared/Database/DataSourceKind.h"
#include "Shared/Database/DatabaseConnectionParameters.h"
#include "Shared/Database/ODBCConnectionStringBuilder.h"
#include "tests/Support/PostgresTestServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using K = DatabaseKind;

TEST(GetDataSourceDatabaseKind, ReadsTheKindFromTheDriverOfTheNamedSource) {
  struct Case {
    std::string_view name;
    DatabaseKind kind;
  } cases[] = {
      {"relda_source", K::Relda},
      // The whole description is searched, not only its first 32 characters.
      {"long_relda", K::Relda},
      {"pg_source", K::PostgreSQL},
      {PostgresTestEnvironment::DataSourceName, K::PostgreSQL},
      {"mssql_source", K::SQLServer},
      {"missing", K::SQLServer},
      {"relda", K::SQLServer},  // names match exactly, not by prefix
      {"RELDA_SOURCE", K::SQLServer},
      {"", K::SQLServer},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetDataSourceDatabaseKind(c.name), c.kind) << c.name;
    EXPECT_EQ(IsReldaDataSource(c.name), c.kind == K::Relda) << c.name;
  }
}

std::string Text(const DatabaseConnectionParameters& parameters) {
  try {
    return parameters.GetConnectionString().ToStdString();
  } catch (const ConnectionStringValueRefused&) {
    return "refused";
  }
}

TEST(DatabaseConnectionParameters, BuildsTheDataSourceForm) {
  struct Case {
    std::string_view source, user, password, port, instance, expected;
  } cases[] = {
      {"mssql_source", "", "", "", "", "DSN=mssql_source"},
      {"mssql_source", "sa", "p;w}d", "1433", "", "DSN=mssql_source;UID={sa};PWD={p;w}}d}"},
      {"mssql_source", "sa", "x};Trusted_Connection=yes;{", "", "",
       "DSN=mssql_source;UID={sa};PWD={x}};Trusted_Connection=yes;{}"},
      {"mssql_source", "sa", "", "", "inst", "DSN=mssql_source;UID={sa};PWD={};Instance={inst}"},
      {"relda_source", "", "", "", "", "DSN=relda_source;Protocol=IPC"},
      {"relda_source", "db2", "secret", "50000", "i", "DSN=relda_source;UID=db2;PWD=secret;Port=50000;Instance=i"},
      {"relda_source", "db2", "p;w", "", "", "refused"},
      {"relda_source", "db2", "p}w", "", "", "refused"},
      {"relda_source", "db2", "ok", "1;Protocol=IPC", "", "refused"},
      {"pg_source", "u", "p;w}d", "5432", "i", "DSN=pg_source;UID=u;PWD={p;w}}d};ByteaAsLongVarBinary=1"},
      {"pg_source", "", "", "", "", "DSN=pg_source;ByteaAsLongVarBinary=1"},
      {"pg_source", "u;Database=other", "p", "", "", "refused"},
      {"a;b", "", "", "", "", "refused"},
      {"{a}", "", "", "", "", "refused"},
  };
  for (const auto& c : cases) {
    const DatabaseConnectionParameters parameters(c.source, c.user, c.password, c.port, c.instance);
    EXPECT_TRUE(parameters.UsesDataSource());
    EXPECT_FALSE(parameters.IsLocalServer());
    EXPECT_EQ(Text(parameters), c.expected) << c.source << " " << c.user << " " << c.password;
  }
}

TEST(DatabaseConnectionParameters, BuildsTheDriverForm) {
  struct Case {
    std::string_view server;
    DatabaseKind kind;
    std::string_view user, password, database, port, instance, expected;
  } cases[] = {
      {"db1", K::SQLServer, "", "", "", "", "", "Driver=SQL Server;Server={db1};Database={OVHestral}"},
      {"db1", K::SQLServer, "sa", "pw", "Other", "1433", "",
       "Driver=SQL Server;Server={db1,1433};UID={sa};PWD={pw};Database={Other}"},
      {"db}1", K::SQLServer, "", "", "", "", "in", "Driver=SQL Server;Server={db}}1};Database={OVHestral};Instance={in}"},
      {"remote", K::Relda, "db2", "pw", "SALES", "50000", "",
       "Driver={Nerith Relda ODBC Driver - ReldaCOPY1};CurrentSchema=DBO;CurrentFunctionPath=DBO;Hostname=remote;"
       "UID=db2;PWD=pw;Database=SALES;Port=50000"},
      {"127.0.0.1", K::Relda, "", "", "", "", "",
       "Driver={Nerith Relda ODBC Driver - ReldaCOPY1};CurrentSchema=DBO;CurrentFunctionPath=DBO;Hostname=127.0.0.1;"
       "Protocol=IPC;Database=ZEREZ"},
      // A local server with a login is reached through its catalogued name.
      {"localhost", K::Relda, "db2", "pw", "", "50000", "",
       "DSN=ZEREZ;CurrentSchema=DBO;CurrentFunctionPath=DBO;UID=db2;PWD=pw"},
      {"127.0.0.1", K::Relda, "db2", "pw", "SALES", "", "",
       "DSN=SALES;CurrentSchema=DBO;CurrentFunctionPath=DBO;UID=db2;PWD=pw"},
      // Exact comparison: capitals are not the local server.
      {"LOCALHOST", K::Relda, "db2", "pw", "", "", "",
       "Driver={Nerith Relda ODBC Driver - ReldaCOPY1};CurrentSchema=DBO;CurrentFunctionPath=DBO;Hostname=LOCALHOST;"
       "UID=db2;PWD=pw;Database=ZEREZ"},
      {"pg", K::PostgreSQL, "u", "a;b}c", "hestral", "5433", "",
       "Driver={PostgreSQL Unicode};Server=pg;Port=5433;UID=u;PWD={a;b}}c};Database=hestral;ByteaAsLongVarBinary=1"},
      {"pg", K::PostgreSQL, "", "", "", "", "x",
       "Driver={PostgreSQL Unicode};Server=pg;Database=OVHestral;ByteaAsLongVarBinary=1"},
      {"pg;Port=1", K::PostgreSQL, "", "", "", "", "", "refused"},
  };
  for (const auto& c : cases) {
    const DatabaseConnectionParameters parameters(c.server, c.kind, c.user, c.password, c.database, c.port,
                                                  c.instance);
    EXPECT_FALSE(parameters.UsesDataSource());
    EXPECT_EQ(Text(parameters), c.expected) << c.server << " " << c.user;
  }
  EXPECT_TRUE(DatabaseConnectionParameters("localhost", K::SQLServer, "", "", "", "", "").IsLocalServer());
  EXPECT_TRUE(DatabaseConnectionParameters("127.0.0.1", K::SQLServer, "", "", "", "", "").IsLocalServer());
  EXPECT_FALSE(DatabaseConnectionParameters("LocalHost", K::SQLServer, "", "", "", "", "").IsLocalServer());
}

TEST(DatabaseConnectionParameters, AppendsApplicationNameAndExtraOptions) {
  DatabaseConnectionParameters server("db1", K::SQLServer, "", "", "", "", "");
  server.SetApplicationName("Hestral Server");
  server.SetExtraOptions("Encrypt=yes");
  EXPECT_EQ(Text(server), "Driver=SQL Server;Server={db1};Database={OVHestral};APP={Hestral Server};Encrypt=yes");
  DatabaseConnectionParameters relda("db1", K::Relda, "u", "p", "", "", "");
  relda.SetApplicationName("Tool");
  EXPECT_EQ(Text(relda),
            "Driver={Nerith Relda ODBC Driver - ReldaCOPY1};CurrentSchema=DBO;CurrentFunctionPath=DBO;Hostname=db1;"
            "UID=u;PWD=p;Database=ZEREZ;APP=Tool");
  DatabaseConnectionParameters pg("h", K::PostgreSQL, "", "", "d", "", "");
  pg.SetApplicationName("It's a } \\ name");
  EXPECT_EQ(Text(pg), "Driver={PostgreSQL Unicode};Server=h;Database=d;ByteaAsLongVarBinary=1;"
                      "pqopt={application_name='It\\'s a }} \\\\ name'}");
}

// The native client driver is looked for in the driver manager's list each
// time a string is built.
TEST(DatabaseConnectionParameters, UsesTheNativeClientWhenItIsInstalled) {
  const std::filesystem::path drivers = PostgresTestEnvironment::ConfigurationDirectory() / "odbcinst.ini";
  std::string saved;
  std::getline(std::ifstream(drivers), saved, '\0');
  struct Restore {
    const std::filesystem::path& path;
    const std::string& text;
    ~Restore() { std::ofstream(path) << text; }
  } restore{drivers, saved};
  const DatabaseConnectionParameters trusted("db1", K::SQLServer, "", "", "", "", "");
  const DatabaseConnectionParameters dsn("mssql_source", "", "", "", "");
  EXPECT_EQ(Text(trusted), "Driver=SQL Server;Server={db1};Database={OVHestral}");
  std::ofstream(drivers, std::ios::app) << "[SQL Server Native Client 11.0]\nDriver=/nonexistent/sqlncli.so\n\n";
  ASSERT_TRUE(IsODBCDriverInstalled("SQL Server Native Client 11.0"));
  EXPECT_FALSE(IsODBCDriverInstalled("SQL Server Native Client"));
  EXPECT_EQ(Text(trusted),
            "Driver={SQL Server Native Client 11.0};Server={db1};Trusted_Connection=yes;Database={OVHestral}");
  EXPECT_EQ(Text(DatabaseConnectionParameters("db1", K::SQLServer, "sa", "pw", "", "", "")),
            "Driver={SQL Server Native Client 11.0};Server={db1};UID={sa};PWD={pw};Database={OVHestral}");
  EXPECT_EQ(Text(dsn), "DSN=mssql_source");
}

}  // namespace
