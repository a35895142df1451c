// A schema database set up as a root server's: server ID 3, the test site's
// masthead and site certificate in the admin fields, the operator certificate
// of the test PKI as the server signing certificate, the site and registrar
// in CERTIFICATES, and the operator key sealed in a key file under a machine
// key of the test's own. The settings make the test registrar an action-site
// registrar, so the masthead verifies as the deployment's.
#pragma once

#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/DatabaseSecurityData.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Codecs/HexEncoder.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKeyFile.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "tests/Shared/Database/Certificates/StoredCertificates.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class SigningTestDatabase : public MastheadTest::Fixture {
protected:
  void SetUp() override {
    MastheadTest::Fixture::SetUp();
    RegistrarIs("action");
    server_ = &PostgresTestServer::Shared();
    database_ = CreateDatabaseFromSchemaTemplate(*server_);
    connection_ = server_->Connect(database_);
    Run("DELETE FROM DBINFO");
    Run("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 3, now())");
    masthead_ = MastheadTest::SignBySite(
        MastheadTest::MastheadEntity(MastheadTest::SiteHeaders, {"Content-Type: text/plain\n\nName"}));
    SetAdminField(*connection_, MastheadFieldID, UTF8Ref(masthead_));
    std::ofstream(directory_.Join("ActionSite.aqdm"), std::ios::binary) << masthead_;
    SetAdminField(*connection_, SiteCertificateFieldID,
                  UTF8Ref(TestPKI::ReadFile(TestPKI::CertificatePath("site")) +
                          TestPKI::ReadFile(TestPKI::CertificatePath("registrar"))));
    SetAdminFieldByName(*connection_, UTF8Ref("ServerSigningCertificate_3"),
                        UTF8Ref(TestPKI::ReadFile(TestPKI::CertificatePath("operator"))));
    WritePrivateKeyFile(TestPKI::LoadKey("operator").get(), KeyFile(), true);
  }
  void TearDown() override {
    connection_.reset();
    server_->DropDatabase(database_);
    MastheadTest::Fixture::TearDown();
  }

  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(sql); }
  std::string Value(const std::string& sql) {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(sql);
    return statement.Fetch() ? statement.GetStringColumn(1).ToStdString() : "(none)";
  }
  void StoreCertificate(const std::string& member) {
    StoreCertificateRow(*connection_, TestPKI::LoadCertificate(member).get());
  }
  // The test PKI's "client12" as computer 12's revoked certificate, which
  // the action site's revocation list then names.
  void RevokeComputer12() {
    const std::vector<std::uint8_t> der = CertificateToDER(TestPKI::LoadCertificate("client12").get());
    Run("INSERT INTO COMPUTER_CERTIFICATES (ComputerID, Certificate, IsRevoked, RevokedTime) VALUES (12, decode('" +
        HexEncodeBytes(ConstData(der.data(), der.size())) + "', 'hex'), 1, '2022-03-04 05:06:07')");
  }

  FileLocation KeyFile() const { return FileLocation(UTF8Ref(directory_.Join("EncryptedServerSigningKey"))); }
  FileLocation MastheadFile() const { return FileLocation(UTF8Ref(directory_.Join("ActionSite.aqdm"))); }

  // Which test PKI member each certificate of the stack is.
  static std::vector<std::string> Members(const X509Stack* stack) {
    const AutoX509Stack copy(stack);
    std::vector<std::string> members;
    for (int i = 0; i < copy.Count(); ++i) {
      std::string member = "?";
      for (const char* name : {"root", "registrar", "site", "operator", "clientca"})
        if (Crypto::X509_cmp(copy.At(i).get(), TestPKI::LoadCertificate(name).get()) == 0) member = name;
      members.push_back(member);
    }
    return members;
  }

  ScopedEnvironmentVariable machineKey_{"ORV_MACHINE_KEY", directory_.Join("machine.key")};
  PostgresTestServer* server_ = nullptr;
  std::string database_;
  std::unique_ptr<DatabaseConnection> connection_;
  std::string masthead_;
};
