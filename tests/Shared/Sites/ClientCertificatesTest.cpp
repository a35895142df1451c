#include "Shared/Sites/ClientCertificates.h"

#include "Shared/Database/AdminFields.h"
#include "Shared/Database/Certificates/CertificateChain.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/DatabaseSecurityData.h"
#include "Shared/Database/Interface/SequenceRange.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Queries/LastUsedSequence.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "tests/Shared/Database/Certificates/StoredCertificates.h"
#include "tests/Shared/Database/Queries/ServerDataTestContext.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"
#include "tests/Support/RecordingConnection.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* Seed = R"SQL(
INSERT INTO USERINFO (Username, MastheadUsername, UserCreationTime, LastLoginTime, UserID, UnmanagedAssetPrivilege, IsMaster,
  CustomContent, PasswordLastChanged, CanCreateActions, PostActionBehavior, ActionScriptCommands, CanLock, CanSendMultipleRefresh,
  CanSubmitQueries, ConsoleLogin, APILogin, WebUILogin, IsDeleted) VALUES
  ('master', 'master', now(), now(), 1, 0, 1, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1, 0),
  ('alice', 'alice', now(), now(), 2, 0, 0, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1, 0);
INSERT INTO COMPUTERS (ComputerID, ComputerName, IsDeleted, LastReportTime, IsRelay, ReportNumber) VALUES
  (12, 'twelve', 0, '2026-01-01 10:00:00', 0, 1), (13, 'thirteen', 0, '2026-01-02 10:00:00', 0, 1),
  (14, 'gone', 1, '2026-01-03 10:00:00', 0, 1);
INSERT INTO COMPUTER_ADMINISTRATORS (ComputerID, UserID, IsAdministerable) VALUES (13, 2, 1);
)SQL";

// A schema database, and settings under which the test site's masthead
// verifies as the deployment's own.
class ClientCertificatesTest : public MastheadTest::Fixture {
protected:
  void SetUp() override {
    MastheadTest::Fixture::SetUp();
    RegistrarIs("action");
    server_ = &PostgresTestServer::Shared();
    database_ = CreateDatabaseFromSchemaTemplate(*server_);
    connection_ = server_->Connect(database_);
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
  void Store(const char* member, bool rowExists = false) {
    StoreComputerCertificate(*connection_, TestPKI::LoadCertificate(member).get(), rowExists);
  }
  // Rows whose change stamps the test sets itself.
  void RowsWithSequences(const std::vector<std::pair<int, int>>& rows) {
    Run("ALTER TABLE COMPUTER_CERTIFICATES DISABLE TRIGGER USER");
    for (const auto& [id, sequence] : rows)
      Run("INSERT INTO COMPUTER_CERTIFICATES (ComputerID, Certificate, Sequence) VALUES (" + std::to_string(id) +
          ", '\\x00'::bytea, " + std::to_string(sequence) + ")");
  }
  ComputerIDSet Select(SequenceRange range, std::optional<std::int32_t> operatorID = std::nullopt) {
    ComputerIDSet ids;
    SetRowReceiver<std::uint64_t> receiver(ids);
    SelectComputersWithCertificates(*connection_, receiver, range, operatorID);
    return ids;
  }
  static bool Same(X509* a, X509* b) { return Crypto::X509_cmp(a, b) == 0; }

  PostgresTestServer* server_ = nullptr;
  std::string database_;
  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(ClientCertificatesTest, CertificatesAreStoredUnderTheirComputerID) {
  EXPECT_EQ(ComputerIDFromCertificate(TestPKI::LoadCertificate("client12").get()), 12u);
  EXPECT_FALSE(FindComputerIDInCertificate(TestPKI::LoadCertificate("client-noid").get()).has_value());
  EXPECT_THROW(Store("client-noid"), NotANumeral);
  EXPECT_EQ(Value("SELECT count(*) FROM COMPUTER_CERTIFICATES"), "0");
  EXPECT_TRUE(AllHaveComputerCertificates(*connection_, {}));
  EXPECT_FALSE(HasComputerCertificate(*connection_, 12));
  EXPECT_EQ(GetComputerCertificate(*connection_, 12), nullptr);

  Store("client12");
  EXPECT_TRUE(HasComputerCertificate(*connection_, 12));
  EXPECT_TRUE(Same(GetComputerCertificate(*connection_, 12).get(), TestPKI::LoadCertificate("client12").get()));
  EXPECT_TRUE(AllHaveComputerCertificates(*connection_, {12, 12}));
  EXPECT_FALSE(AllHaveComputerCertificates(*connection_, {12, 13}));
  // Storing again as a new row collides with the one there; an update replaces it.
  EXPECT_ANY_THROW(Store("client12"));
  Run("UPDATE COMPUTER_CERTIFICATES SET Certificate = '\\x00'::bytea");
  Store("client12", true);
  EXPECT_TRUE(Same(GetComputerCertificate(*connection_, 12).get(), TestPKI::LoadCertificate("client12").get()));

  Store("client13-expired");
  EXPECT_TRUE(GetRevokedComputerIDs(*connection_).empty());
  Run("UPDATE COMPUTER_CERTIFICATES SET IsRevoked = 1 WHERE ComputerID = 13");
  EXPECT_EQ(GetRevokedComputerIDs(*connection_), ComputerIDSet{13});
}

TEST_F(ClientCertificatesTest, SequenceRangesExcludeTheirLowerEndExceptZero) {
  RowsWithSequences({{12, 0}, {13, 5}, {14, 6}, {15, 7}});
  const struct {
    SequenceRange range;
    ComputerIDSet expected;
  } cases[] = {
      {{0, 7}, {12, 13, 14, 15}}, {{0, 5}, {12, 13}}, {{5, 7}, {14, 15}}, {{6, 6}, {}}, {{1, 5}, {13}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Select(c.range), c.expected) << c.range.lower << ".." << c.range.upper;
}

TEST_F(ClientCertificatesTest, AnOperatorSeesOnlyTheirComputers) {
  Run(Seed);
  RowsWithSequences({{12, 3}, {13, 4}, {14, 5}, {99, 6}});
  EXPECT_EQ(Select({0, 10}, 1), (ComputerIDSet{12, 13}));
  EXPECT_EQ(Select({0, 10}, 2), ComputerIDSet{13});
  EXPECT_EQ(Select({0, 10}), (ComputerIDSet{12, 13, 14, 99}));
  // The visible computers' table is gone again.
  EXPECT_EQ(Value("SELECT count(*) FROM pg_tables WHERE tablename = 'visible_computers'"), "0");

  ServerDataTestRequest request(*connection_, "/data/computers-with-certificates?sequence=(3,10)");
  request.user.userID = 1;
  ServerDataComputersWithCertificates(request.context);
  EXPECT_EQ(request.response.GetStatusCode(), 200);
  EXPECT_EQ(request.Body(), std::string("\x01\x0D\x00\x00\x00\x00\x00\x00\x00\x00", 10));

  ServerDataTestRequest bad(*connection_, "/data/computers-with-certificates?sequence=(9,3)");
  bad.user.userID = 1;
  EXPECT_THROW(ServerDataComputersWithCertificates(bad.context), BadSequenceURLParameter);
}

TEST_F(ClientCertificatesTest, ComputersWithCertificatesAreGatheredSinceTheLastCall) {
  ComputerIDSet computers{7};
  std::uint64_t sequence = 0;
  Store("client12");
  GetComputersWithCertificatesSince(*connection_, computers, sequence);
  EXPECT_EQ(computers, (ComputerIDSet{7, 12}));
  EXPECT_EQ(sequence, static_cast<std::uint64_t>(GetLastUsedSequence(*connection_)));
  const std::uint64_t first = sequence;
  Store("client13-expired");
  computers.clear();
  GetComputersWithCertificatesSince(*connection_, computers, sequence);
  EXPECT_EQ(computers, ComputerIDSet{13});
  EXPECT_GT(sequence, first);
}

TEST_F(ClientCertificatesTest, TrustedCertificatesAreTheMastheadsTopsAndTheClientCAsWithTheirIssuers) {
  const std::string masthead = MastheadTest::SignBySite(
      MastheadTest::MastheadEntity(MastheadTest::SiteHeaders, {"Content-Type: text/plain\n\nName"}));
  SetAdminField(*connection_, MastheadFieldID, UTF8Ref(masthead));
  const AutoX509 clientCA = TestPKI::LoadCertificate("clientca");
  const auto storeCertificate = [&](X509* certificate) { StoreCertificateRow(*connection_, certificate); };
  storeCertificate(clientCA.get());
  // The client CA's issuer is not stored yet.
  EXPECT_THROW(GetClientTrustedCertificates(*connection_), UnableToFindCertificate);
  storeCertificate(TestPKI::LoadCertificate("site").get());

  const AutoX509Stack trusted = GetClientTrustedCertificates(*connection_);
  std::vector<std::string> members;
  for (int i = 0; i < trusted.Count(); ++i) {
    std::string member = "?";
    for (const char* name : {"root", "registrar", "site", "clientca"})
      if (Same(trusted.At(i).get(), TestPKI::LoadCertificate(name).get())) member = name;
    members.push_back(member);
  }
  // The masthead is signed through one chain per digest.
  EXPECT_EQ(members, (std::vector<std::string>{"root", "registrar", "site", "root", "registrar", "site", "clientca",
                                               "site"}));
}

}  // namespace

namespace {

TEST(ClientCertificateStatements, TheVisibleComputersJoinNamesEachServersSessionTable) {
  for (const DatabaseKind kind : {DatabaseKind::SQLServer, DatabaseKind::Relda}) {
    const RecordingConnection connection(kind);
    RecordingConnection::TakeStatements();
    ComputerIDSet ids;
    SetRowReceiver<std::uint64_t> receiver(ids);
    SelectComputersWithCertificates(connection.Connection(), receiver, {0, 9}, std::nullopt);
    EXPECT_EQ(RecordingConnection::TakeStatements(),
              std::vector<std::string>{
                  "select CC.ComputerID from COMPUTER_CERTIFICATES CC where CC.Sequence between ? and ?"});
    SelectComputersWithCertificates(connection.Connection(), receiver, {0, 9}, 4);
    const std::string table = kind == DatabaseKind::SQLServer ? "#VISIBLE_COMPUTERS" : "SESSION.VISIBLE_COMPUTERS";
    const std::vector<std::string> statements = RecordingConnection::TakeStatements();
    EXPECT_NE(std::find(statements.begin(), statements.end(),
                        "select CC.ComputerID from COMPUTER_CERTIFICATES CC join " + table +
                            " C on CC.ComputerID = C.ComputerID where CC.Sequence between ? and ?"),
              statements.end());
  }
}

}  // namespace
