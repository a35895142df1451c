#include "Shared/Sites/PropagationSite.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Support/SchemaTestDatabase.h"
#include "tests/Support/TestPKI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

UTF8Ref U(const char* text) { return UTF8Ref(std::string_view(text)); }

// Custom sites carry certificate stacks, which need the library bound.
class PropagationSiteTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
};

TEST_F(PropagationSiteTest, AccessorsOfAnotherTypeAreRefused) {
  const PropagationSite master;
  EXPECT_TRUE(master.IsMasterActionSite());
  EXPECT_THROW(master.GetOperatorName(), RequirementFailure);
  EXPECT_THROW(master.GetCustomSiteName(), RequirementFailure);
  EXPECT_THROW(master.GetComputerID(), RequirementFailure);
  EXPECT_EQ(PropagationSite::MailboxSite(9).GetComputerID(), 9u);
  EXPECT_THROW(PropagationSite::OperatorSite(U("a")).GetComputerID(), RequirementFailure);
}

TEST_F(PropagationSiteTest, SetKeepsEachSiteOnceInTypeOrder) {
  PropagationSiteSet sites;
  sites.Add(PropagationSite::MailboxSite(12));
  sites.Add(PropagationSite::MailboxSite(3));
  sites.Add(PropagationSite::OperatorSite(U("Alice")));
  sites.Add(PropagationSite::OperatorSite(U("aLICE")));
  sites.AddCustomSite(CustomSiteName(U("Lab")));
  sites.Add(PropagationSite::CustomSite(CustomSiteName(U("LAB"))));
  sites.AddMasterActionSite();
  sites.AddMasterActionSite();
  std::vector<std::string> order;
  for (const PropagationSite& site : sites.Sites()) {
    switch (site.Type()) {
      case PropagationSite::Master: order.push_back("master"); break;
      case PropagationSite::Operator: order.push_back(site.GetOperatorName().ToStdString()); break;
      case PropagationSite::Custom: order.push_back(site.GetCustomSiteName().Name().ToStdString()); break;
      case PropagationSite::Mailbox: order.push_back(std::to_string(site.GetComputerID())); break;
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"master", "Alice", "Lab", "3", "12"}));
}

TEST_F(PropagationSiteTest, ACustomSiteAddedAgainKeepsTheSecondStack) {
  const std::string pem = TestPKI::ReadFile(TestPKI::CertificatePath("root"));
  const AutoX509 certificate = CertificateFromPEM(ConstData(pem));
  AutoX509Stack one;
  one.Push(certificate.get());
  PropagationSiteSet sites;
  sites.AddCustomSite(CustomSiteName(U("Lab")), one.Get());
  EXPECT_EQ(sites.CustomSiteCertificates().begin()->second->Count(), 1);
  sites.AddCustomSite(CustomSiteName(U("lab")));
  EXPECT_EQ(sites.Sites().size(), 1u);
  ASSERT_EQ(sites.CustomSiteCertificates().size(), 1u);
  EXPECT_EQ(sites.CustomSiteCertificates().begin()->second->Count(), 0);
}

TEST_F(PropagationSiteTest, StoreNamesAndURLs) {
  Masthead masthead;
  MastheadOperator op;
  op.sequence = 4;
  op.databaseName = "Alice";
  masthead.AddOperator(op);
  EXPECT_EQ(PropagationSite::StoreName(PropagationSite(), masthead).Ref().View(), "actionsite");
  EXPECT_EQ(PropagationSite::StoreName(PropagationSite::MailboxSite(12345), masthead).Ref().View(), "mailboxsite12345");
  EXPECT_EQ(PropagationSite::StoreName(PropagationSite::OperatorSite(U("ALICE")), masthead).Ref().View(), "opsite4");
  EXPECT_EQ(PropagationSite::StoreName(PropagationSite::CustomSite(CustomSiteName(U("Lab"))), masthead).Ref().View(),
            "CustomSite_Lab");
  EXPECT_THROW(PropagationSite::StoreName(PropagationSite::OperatorSite(U("bob")), masthead), BadOperatorIndex);

  masthead.Headers().gatherURL.Assign(ConstData(std::string_view("http://root.test:52311/cgi-bin/gather.exe/actionsite")));
  EXPECT_EQ(PropagationSite::SiteURL(PropagationSite::OperatorSite(U("alice")), masthead).Ref().View(),
            "http://root.test:52311/cgi-bin/gather.exe/opsite4");
}

class PendingPropagationsTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    InitializeOpenSSL(false);
    connection_ = Connect();
    Run("DELETE FROM PENDING_PROPAGATIONS");
  }
  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(sql); }
  std::vector<std::string> Rows() {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(std::string("SELECT SiteType || ':' || Name FROM PENDING_PROPAGATIONS ORDER BY Sequence"));
    std::vector<std::string> rows;
    while (statement.Fetch()) rows.push_back(statement.GetStringColumn(1).ToStdString());
    return rows;
  }

  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(PendingPropagationsTest, OneRowPerSiteInSetOrder) {
  InsertPendingPropagations(*connection_, PropagationSiteSet());
  EXPECT_TRUE(Rows().empty());

  PropagationSiteSet sites;
  sites.Add(PropagationSite::MailboxSite(12345));
  sites.AddCustomSite(CustomSiteName(U("Lab Machines")));
  sites.Add(PropagationSite::OperatorSite(U("Zoë")));
  sites.AddMasterActionSite();
  InsertPendingPropagations(*connection_, sites);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"0:", "1:Zoë", "2:Lab Machines", "3:12345"}));
}

}  // namespace
