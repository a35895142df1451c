#include "Shared/Database/DataSourceKind.h"
#include "Shared/Database/ODBCConnectionStringBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Points the driver manager at a private configuration, so that only the data
// sources written here exist, whatever the machine has configured.
class DataSourceConfiguration : public ::testing::Environment {
public:
  void SetUp() override {
    char pattern[] = "/tmp/odbc-config-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    std::ofstream(directory_ / "odbcinst.ini") << "";
    std::ofstream(directory_ / "odbc.ini")
        << "[relda_source]\nDriver=Nerith Relda ODBC Driver - ReldaCOPY1\n\n"
        << "[long_relda]\nDriver=A driver whose name is longer than thirty-two characters: Relda\n\n"
        << "[pg_source]\nDriver=PostgreSQL Unicode\n\n"
        << "[mssql_source]\nDriver=ODBC Driver 18 for SQL Server\n";
    setenv("ODBCSYSINI", directory_.c_str(), 1);
    setenv("ODBCINI", (directory_ / "odbc.ini").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

private:
  std::filesystem::path directory_;
};

const auto* const configuration = ::testing::AddGlobalTestEnvironment(new DataSourceConfiguration);

TEST(GetDataSourceDatabaseKind, ReadsTheKindFromTheDriverOfTheNamedSource) {
  struct Case {
    std::string_view name;
    DatabaseKind kind;
  } cases[] = {
      {"relda_source", DatabaseKind::Relda},
      {"long_relda", DatabaseKind::Relda},
      {"pg_source", DatabaseKind::PostgreSQL},
      {"mssql_source", DatabaseKind::SQLServer},
      {"missing", DatabaseKind::SQLServer},
      {"relda", DatabaseKind::SQLServer},  // names match exactly, not by prefix
      {"", DatabaseKind::SQLServer},
  };
  for (const auto& c : cases) EXPECT_EQ(GetDataSourceDatabaseKind(c.name), c.kind) << c.name;
}

std::string ConnectionString(DatabaseKind kind, std::string_view user, std::string_view password,
                             std::string_view port = "", std::string_view instance = "") {
  try {
    return ODBCConnectionStringBuilder(kind, "source", user, password, port, instance)
        .GetConnectionString()
        .ToStdString();
  } catch (const ConnectionStringValueRefused&) {
    return "refused";
  }
}

TEST(ODBCConnectionStringBuilder, WritesEachValueSoItStaysOneValue) {
  using K = DatabaseKind;
  struct Case {
    DatabaseKind kind;
    std::string_view user, password, port, instance, expected;
  } cases[] = {
      {K::SQLServer, "", "", "", "", "DSN=source;"},
      {K::SQLServer, "sa", "p;w}d", "", "", "DSN=source;UID={sa};PWD={p;w}}d};"},
      {K::SQLServer, "sa", "x};Trusted_Connection=yes;{", "", "",
       "DSN=source;UID={sa};PWD={x}};Trusted_Connection=yes;{};"},
      {K::SQLServer, "sa", "", "1433", "inst", "DSN=source;UID={sa};PWD={};Instance={inst};"},
      {K::PostgreSQL, "u", "p;w}d", "5432", "", "DSN=source;UID=u;PWD={p;w}}d};"},
      {K::PostgreSQL, "u;Database=other", "p", "", "", "refused"},
      {K::Relda, "", "", "", "", "DSN=source;Protocol=IPC;"},
      {K::Relda, "db2", "secret", "50000", "i", "DSN=source;UID=db2;PWD=secret;Port=50000;Instance=i;"},
      {K::Relda, "", "", "50000", "", "DSN=source;Protocol=IPC;Port=50000;"},
      {K::Relda, "db2", "p;w", "", "", "refused"},
      {K::Relda, "db2", "p{w", "", "", "refused"},
      {K::Relda, "db2", "p}w", "", "", "refused"},
      {K::Relda, "db2", "ok", "1;Protocol=IPC", "", "refused"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConnectionString(c.kind, c.user, c.password, c.port, c.instance), c.expected)
        << static_cast<int>(c.kind) << " " << c.user << " " << c.password;
}

TEST(ODBCConnectionStringBuilder, RefusesWhatNoKindCanCarry) {
  using K = DatabaseKind;
  const std::string nul("p\0w", 3);
  for (DatabaseKind kind : {K::SQLServer, K::Relda, K::PostgreSQL}) {
    EXPECT_EQ(ConnectionString(kind, "u", nul), "refused") << static_cast<int>(kind);
    EXPECT_THROW(ODBCConnectionStringBuilder(kind, "a;b", "", "", "", "").GetConnectionString(),
                 ConnectionStringValueRefused);
  }
}

TEST(ODBCConnectionStringBuilder, AsksTheDriverManagerForTheKind) {
  EXPECT_EQ(ODBCConnectionStringBuilder("relda_source", "", "", "", "").GetConnectionString().ToStdString(),
            "DSN=relda_source;Protocol=IPC;");
  EXPECT_EQ(ODBCConnectionStringBuilder("unknown", "sa", "pw", "", "").GetConnectionString().ToStdString(),
            "DSN=unknown;UID={sa};PWD={pw};");
}

}  // namespace
