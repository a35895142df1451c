// A private PostgreSQL 15 cluster for tests, and the ODBC configuration that
// reaches it. The cluster runs under an ordinary account (the "postgres"
// account when the tests run as root), listens on a free loopback port and a
// socket directory of its own, and is started once per test program, on first
// use; initdb runs once per machine and account into a cached template
// cluster that each start copies. A test that cannot reach its database fails;
// it never skips.
//
// A test program registers PostgresTestEnvironment (it points the driver
// manager at a private configuration and stops the server at the end), and
// tests that need a database of their own derive from PostgresDatabaseTest.
#pragma once

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/DatabaseConnectionParameters.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class PostgresTestServer {
public:
  // The server of this test program, started on the first call.
  static PostgresTestServer& Shared();

  PostgresTestServer(const PostgresTestServer&) = delete;
  PostgresTestServer& operator=(const PostgresTestServer&) = delete;
  ~PostgresTestServer();

  // Builds the schema of the template database that every test database is
  // cloned from; set before the server first starts.
  static void SetTemplateBuilder(std::function<void(DatabaseConnection&)> builder);
  // The port the server will listen on; chosen once per program.
  static std::uint16_t ChosenPort();

  std::uint16_t Port() const noexcept { return port_; }
  const std::string& SuperuserName() const noexcept { return superuser_; }
  const std::string& SuperuserPassword() const noexcept { return password_; }
  static constexpr const char* TemplateDatabase = "hestral_template";

  // Driver-form parameters of the superuser for the database.
  DatabaseConnectionParameters Parameters(const std::string& database) const;
  std::unique_ptr<DatabaseConnection> Connect(const std::string& database = "postgres") const;
  // Runs statements as the superuser, outside any transaction.
  void Execute(const std::string& sql, const std::string& database = "postgres") const;

  // A new database cloned from the template, and its removal.
  std::string CreateDatabase();
  void DropDatabase(const std::string& name);

  // Stops the server; a later Shared() starts it again.
  static void StopShared();

private:
  PostgresTestServer();
  void Start();
  void Stop() noexcept;
  void EnsureTemplateCluster(const std::filesystem::path& tmp);

  uid_t uid_ = 0;
  gid_t gid_ = 0;
  bool switchUser_ = false;
  std::filesystem::path templateDirectory_;
  std::filesystem::path directory_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::string superuser_ = "hestral_test";
  std::string password_;
  std::mutex databasesLock_;
  std::uint64_t databasesMade_ = 0;
};

// Points ODBCSYSINI and ODBCINI at a private folder with psqlODBC's Unicode
// driver and the data source "HestralTestPostgres" (the server of this
// program), the recording driver's sources (RecordingConnection.h), and any
// data sources and drivers the program adds; stops the server at the end of
// the program.
class PostgresTestEnvironment : public ::testing::Environment {
public:
  static constexpr const char* DataSourceName = "HestralTestPostgres";

  // The texts are appended to odbc.ini and odbcinst.ini as they are.
  explicit PostgresTestEnvironment(std::string extraDataSources = {}, std::string extraDrivers = {});
  void SetUp() override;
  void TearDown() override;

  static const std::filesystem::path& ConfigurationDirectory();

private:
  std::string extraDataSources_;
  std::string extraDrivers_;
};

// A test with a database of its own, cloned from the template and dropped at
// the end.
class PostgresDatabaseTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  PostgresTestServer& Server() const { return *server_; }
  const std::string& DatabaseName() const noexcept { return database_; }
  DatabaseConnectionParameters Parameters() const { return server_->Parameters(database_); }
  std::unique_ptr<DatabaseConnection> Connect() const { return server_->Connect(database_); }

private:
  PostgresTestServer* server_ = nullptr;
  std::string database_;
};
