// Test databases that hold the whole server schema. The schema is applied
// once per server into a template database (through the same step that
// creates a server database); each test gets a clone of it, made with
// CREATE DATABASE ... TEMPLATE, which takes well under a second.
#pragma once

#include "tests/Support/PostgresTestServer.h"

#include <string>

// The template database of the schema, built on first use.
inline constexpr const char* SchemaTemplateDatabase = "hestral_schema_template";

// A new database cloned from the schema template, searching dbo, webui and
// public like a created server database.
std::string CreateDatabaseFromSchemaTemplate(PostgresTestServer& server);

// A test with a schema database of its own, dropped at the end.
class SchemaDatabaseTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  PostgresTestServer& Server() const { return *server_; }
  const std::string& DatabaseName() const noexcept { return database_; }
  std::unique_ptr<DatabaseConnection> Connect() const { return server_->Connect(database_); }

private:
  PostgresTestServer* server_ = nullptr;
  std::string database_;
};
