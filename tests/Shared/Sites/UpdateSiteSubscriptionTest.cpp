#include "Shared/Sites/UpdateSiteSubscription.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "tests/Shared/Database/Queries/ServerDataTestContext.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MasterUser : public TestServerDataUser {
public:
  bool IsMaster() const override { return master; }
  bool master = true;
};

std::string Sized(const std::string& text) {
  const auto n = static_cast<std::uint32_t>(text.size());
  return std::string{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                     static_cast<char>(n >> 24)} +
         text;
}

class UpdateSiteSubscriptionTest : public MastheadTest::Fixture {
protected:
  void SetUp() override {
    MastheadTest::Fixture::SetUp();
    server_ = &PostgresTestServer::Shared();
    database_ = CreateDatabaseFromSchemaTemplate(*server_);
    connection_ = server_->Connect(database_);
  }
  void TearDown() override {
    connection_.reset();
    server_->DropDatabase(database_);
    MastheadTest::Fixture::TearDown();
  }
  static std::string Body(const std::string& masthead) {
    return std::string("\x0c\x00\x00\x00", 4) + Sized("Patches") + Sized("http://content.test/Patches") +
           Sized(masthead) + "\x02" + Sized("subscribe") + Sized("unsubscribe") + Sized(std::string("\x00\x01", 2));
  }
  // The handler's answer: the thrown response, or status 200 when it
  // returned.
  std::pair<int, std::string> Post(const std::string& body, bool master = true) {
    MasterUser user;
    user.master = master;
    HTTPHeaderMap headers;
    HTTPResponse response;
    HTTPResponseMaker maker(response);
    const std::string url = "/data/update-site-subscription";
    ServerDataContext context(headers, UTF8Ref(url), maker, user, *connection_);
    ConstDataReader reader{ConstData(std::string_view(body))};
    try {
      UpdateSiteSubscription(context, reader, body.size());
    } catch (const HTTPResponse& answer) {
      return {answer.GetStatusCode(), answer.GetBody().ToStdString()};
    }
    return {200, ""};
  }
  std::string Rows() {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref("select SiteID || ',' || Sitename || ',' || SubscriptionMode || ',' || "
                                    "encode(SubscriptionGroup, 'hex') from SITENAMEMAP"));
    std::string rows;
    while (statement.Fetch()) rows += statement.GetStringColumn(1).ToStdString() + ";";
    return rows;
  }

  PostgresTestServer* server_ = nullptr;
  std::string database_;
  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(UpdateSiteSubscriptionTest, AMasterSubscribesASiteWithAVerifiedMasthead) {
  const std::string masthead = MastheadTest::SignBySite(
      MastheadTest::MastheadEntity(MastheadTest::SiteHeaders, {"Content-Type: text/plain\n\nName"}));
  EXPECT_EQ(Post(Body(masthead), false).first, 403);
  EXPECT_EQ(Rows(), "");
  EXPECT_EQ(Post(Body(masthead)).first, 200);
  EXPECT_EQ(Rows(), "12,Patches__0,2,0001;");
}

TEST_F(UpdateSiteSubscriptionTest, AnUnverifiedMastheadIsABadRequest) {
  const std::string masthead =
      MastheadTest::MastheadEntity(MastheadTest::SiteHeaders, {"Content-Type: text/plain\n\nName"});
  const auto [status, body] = Post(Body(masthead));
  EXPECT_EQ(status, 400);
  EXPECT_EQ(body.rfind("{\"format\":\"The masthead signature could not be verified: {message}\",\"arguments\":[\"", 0),
            0u)
      << body;
  EXPECT_EQ(Rows(), "");
}

TEST_F(UpdateSiteSubscriptionTest, ABodyCutShortFailsBeforeAnyDatabaseWork) {
  const std::string masthead = "x";
  const std::string body = Body(masthead);
  // Cut inside the subscribe action.
  const std::string cut = body.substr(0, body.find("subscribe") + 3);
  EXPECT_THROW(Post(cut), NoMoreData);
  EXPECT_EQ(Rows(), "");
}

}  // namespace
