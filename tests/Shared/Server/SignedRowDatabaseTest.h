// Tests of rows whose SignedData the server checks: a schema database of the
// test's own besides the test site's masthead loader and signed digest lists.
#pragma once

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"
#include "tests/Shared/Server/SignedData/SiteSignedFieldsFixture.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class SignedRowDatabaseTest : public SiteSignedFieldsFixture {
protected:
  void SetUp() override {
    SiteSignedFieldsFixture::SetUp();
    server_ = &PostgresTestServer::Shared();
    database_ = CreateDatabaseFromSchemaTemplate(*server_);
    connection_ = server_->Connect(database_);
  }
  void TearDown() override {
    connection_.reset();
    if (!database_.empty()) server_->DropDatabase(database_);
  }

  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref(sql)); }
  // An operator without privileges and without SignedData.
  void AddOperator(int id, const std::string& name, int isDeleted = 0) {
    const std::string n = std::to_string(id);
    Run("INSERT INTO USERINFO (UserID, MastheadUsername, Username, IsMaster, CustomContent, UserCreationTime, "
        "LastLoginTime, UnmanagedAssetPrivilege, CanCreateActions, PostActionBehavior, ActionScriptCommands, "
        "CanLock, CanSendMultipleRefresh, CanSubmitQueries, ConsoleLogin, APILogin, WebUILogin, IsDeleted, "
        "PasswordLastChanged) VALUES (" + n + ", '" + name + "', '" + name + "', 0, 0, now(), now(), 0, 0, 0, 0, "
        "0, 0, 0, 0, 0, 0, " + std::to_string(isDeleted) + ", now())");
  }

  // The SHA-256 digest, in hexadecimal, of what `write` serializes.
  static std::string Digest(const std::function<void(DataWriter&)>& write) {
    std::string bytes;
    StringReceiver receiver(bytes);
    receiver.Start();
    write(receiver);
    receiver.End();
    return HashData(ConstData(bytes), SHA256DigestMethod()).ToHexStdString();
  }
  static std::string TextDigest(const std::string& text) {
    return Digest([&](DataWriter& writer) { WriteSizedString(writer, text); });
  }
  static std::string FlagDigest(bool value) {
    return Digest([&](DataWriter& writer) { WriteBool(writer, value); });
  }
  static std::string IntDigest(std::int32_t value) {
    return Digest([&](DataWriter& writer) { WriteInt32(writer, value); });
  }
  static std::string OptionalIntDigest(std::optional<std::int32_t> value) {
    return Digest([&](DataWriter& writer) {
      WriteBool(writer, !value);
      if (value) WriteInt32(writer, *value);
    });
  }

  // The SignedData text of the digests, signed with the test site's key, as
  // a SQL string literal.
  std::string SignedLiteral(const SignedFieldMap& fields) const {
    std::string literal = "'";
    for (const char c : SignedFields(fields)) literal += c == '\'' ? std::string("''") : std::string(1, c);
    return literal + "'";
  }

  PostgresTestServer* server_ = nullptr;
  std::string database_;
  std::unique_ptr<DatabaseConnection> connection_;
};
