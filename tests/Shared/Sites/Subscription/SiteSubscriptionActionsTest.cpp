#include "Shared/Sites/Subscription/SiteSubscriptionActions.h"

#include "Shared/CustomSites/CustomSiteName.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"
#include "Shared/Sites/PropagationSite.h"
#include "Shared/Sites/SitePropagator.h"
#include "Shared/Sites/Subscription/SiteSubscription.h"
#include "Shared/Store/Actions/Action.h"
#include "Shared/Store/DatabaseObject.h"
#include "tests/Shared/Sites/SigningTestDatabase.h"
#include "tests/Support/TestProcesses.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char TestSiteURL[] = "http://site.test:52311/cgi-bin/site.pl";
constexpr char QuotedTestSiteURL[] = "\"http://site.test:52311/cgi-bin/site.pl\"";

// What an action document says of its action.
struct WrittenAction {
  std::uint32_t id = 0;
  std::string name;
  std::string relevance;
  std::string script;
  std::string sourceSiteURL;
};

class SiteSubscriptionActionsTest : public SigningTestDatabase {
protected:
  void SetUp() override {
    SigningTestDatabase::SetUp();
    StoreCertificate("site");
    sites_.AddMasterActionSite();
    propagator_.emplace(*connection_, sites_, KeyFile());
    Masthead::Parse(siteMasthead_, ConstData(masthead_), 7);
  }
  void TearDown() override {
    propagator_.reset();
    SigningTestDatabase::TearDown();
  }

  static SiteSubscription Mode(std::uint32_t mode) {
    SiteSubscription subscription;
    subscription.mode = mode;
    return subscription;
  }
  std::uint32_t DeploymentBits() const { return siteMasthead_.DeploymentID() & 0x00FFFFFFu; }
  std::string MaxObjectID() { return Value("SELECT MaxObjectID FROM DBINFO"); }

  // The content that `openssl smime -verify` finds signed by the operator
  // key under the test root, or a failure.
  std::string VerifiedByOpenSSL(const std::string& message) {
    const std::string in = directory_.Join("action.smime");
    const std::string out = directory_.Join("action.txt");
    std::ofstream(in, std::ios::binary) << message;
    TestProcesses::Run({"/usr/bin/openssl", "smime", "-verify", "-in", in, "-CAfile",
                        TestPKI::CertificatePath("root"), "-purpose", "any", "-out", out},
                       "/dev/null", directory_.Join("openssl.log"));
    return TestPKI::ReadFile(out);
  }

  // The action in the document that a signed text carries.
  WrittenAction Written(const std::string& message) {
    const std::string document = VerifiedByOpenSSL(message);
    const auto field = [&](const std::string& name) {
      const std::size_t at = document.find("\r\n" + name + ": ");
      if (at == std::string::npos) return std::string("(none)");
      const std::size_t begin = at + name.size() + 4;
      return document.substr(begin, document.find("\r\n", begin) - begin);
    };
    WrittenAction action;
    action.id = static_cast<std::uint32_t>(std::stoul(field("X-Remedo-ID")));
    action.name = field("Subject");
    action.relevance = field("X-Classify-Subsequent-Relevance: Applicability\r\nX-Relevant-When");
    action.sourceSiteURL = field("site-context");
    // The script is the body of the innermost message, up to the line break
    // of the closing delimiter; compared with LF line breaks.
    const std::size_t parameters = document.find("\r\naction-parameter: ");
    const std::size_t begin = document.find("\r\n\r\n", parameters) + 4;
    const std::size_t end = document.rfind("\r\n--", document.rfind("\r\n--") - 1);
    for (const char c : document.substr(begin, end - begin))
      if (c != '\r') action.script += c;
    written_.push_back(action);
    return action;
  }

  PropagationSiteSet sites_;
  std::optional<SitePropagator> propagator_;
  Masthead siteMasthead_;
  std::vector<WrittenAction> written_;
};

}  // namespace

TEST_F(SiteSubscriptionActionsTest, ExternalSiteActionsKeepTheirIdentifiersAndNegateTheTargeting) {
  const OpenSSLHashValue digest(ConstData(std::string(20, '\xAB')), NID_sha1);
  const std::string subscribe = MakeSiteSubscribeAction(*propagator_, siteMasthead_, digest,
                                                        Mode(SubscriptionMode::None), "");
  const std::string unsubscribe =
      MakeSiteUnsubscribeAction(*propagator_, siteMasthead_, Mode(SubscriptionMode::None), "");
  const std::string again =
      MakeSiteSubscribeAction(*propagator_, siteMasthead_, digest, Mode(SubscriptionMode::None), "");
  for (const std::string* text : {&subscribe, &unsubscribe, &again}) Written(*text);
  ASSERT_EQ(written_.size(), 3u);

  EXPECT_EQ(written_[0].id, 0x7F000000u | DeploymentBits());
  EXPECT_EQ(written_[1].id, 0x7E000000u | DeploymentBits());
  EXPECT_EQ(written_[2].id, written_[0].id);
  EXPECT_EQ(written_[0].name, std::string("Subscribe to Site ") + TestSiteURL);
  EXPECT_EQ(written_[1].name, std::string("Unsubscribe from Site ") + TestSiteURL);
  const std::string siteRelevance =
      std::string("( ( not exists site ") + QuotedTestSiteURL +
      " ) OR (exists true whose ( if true then ( size of file \"TestSite.eqdm\" of client folder of current site != "
      "size of file \"Masthead\" of folder \"__Local\" of client folder of site " + QuotedTestSiteURL +
      " ) else false ) ) )";
  EXPECT_EQ(written_[0].relevance, "(" + siteRelevance + ") AND (false)");
  EXPECT_EQ(written_[1].relevance, std::string("(exists site ") + QuotedTestSiteURL + ") AND (not (false))");
  // The file name twice: quoted in the test, plain after "subscribe".
  EXPECT_EQ(written_[0].script, std::string("continue if {sha1 of file \"TestSite.eqdm\" of client folder of site ") +
                                    QuotedTestSiteURL + " = \"" + "abababababababababab"
                                    "abababababababababab\"}\nsubscribe TestSite.eqdm\n");
  EXPECT_EQ(written_[1].script, "unsubscribe\n");
  EXPECT_EQ(written_[0].sourceSiteURL, TestSiteURL);
  EXPECT_EQ(written_[1].sourceSiteURL, TestSiteURL);

  // The texts are S/MIME messages that a stock tool verifies, signed in the
  // canonical form: the subscription action's document for older clients,
  // reporting suppressed, with no targeting class and no status analysis.
  EXPECT_NE(subscribe.find("multipart/signed"), std::string::npos);
  const std::string document = VerifiedByOpenSSL(subscribe);
  EXPECT_EQ(document.rfind("MIME-Version: 1.0\r\nCharacter-Set: US-ASCII\r\nSubject: Subscribe to Site ", 0), 0u);
  EXPECT_NE(document.find("\r\nX-Action-Suppress-Reporting: 1\r\n"), std::string::npos);
  EXPECT_EQ(document.find("Targeting"), std::string::npos);
  EXPECT_EQ(document.find("Status of Action"), std::string::npos);
  EXPECT_NE(document.find("\r\nactivate-when: active count of action <= 999\r\n"), std::string::npos);
}

TEST_F(SiteSubscriptionActionsTest, TargetingJoinsTheMastheadAndExtraRelevance) {
  EXPECT_EQ(SiteTargetingRelevance(*propagator_, siteMasthead_, Mode(SubscriptionMode::All), "").View(), "true");
  EXPECT_EQ(SiteTargetingRelevance(*propagator_, siteMasthead_, Mode(7), "x").View(), "(false) AND (x)");
  siteMasthead_.Headers().relevance = "windows of operating system";
  EXPECT_EQ(SiteTargetingRelevance(*propagator_, siteMasthead_, Mode(SubscriptionMode::All), "y").View(),
            "(windows of operating system) AND (y)");
  // A custom group that makes no clause targets nobody.
  Run("DO $$ DECLARE r record; BEGIN FOR r IN SELECT column_name FROM information_schema.columns "
      "WHERE table_schema = 'dbo' AND table_name = 'sitenamemap' AND is_nullable = 'NO' LOOP BEGIN "
      "EXECUTE format('ALTER TABLE dbo.sitenamemap ALTER COLUMN %I DROP NOT NULL', r.column_name); "
      "EXCEPTION WHEN others THEN NULL; END; END LOOP; END $$");
  Run(std::string("INSERT INTO SITENAMEMAP (SiteID, SiteURL, Sitename, UndecoratedSitename, IsDeleted) VALUES "
                  "(-1, '") + TestSiteURL + "', 'ActionSite', 'ActionSite', 0)");
  EXPECT_EQ(SubscriptionTargetingRelevance(*propagator_, Mode(SubscriptionMode::Custom)).View(), "false");
}

TEST_F(SiteSubscriptionActionsTest, ActionSiteSubscriptionChecksTheMastheadDigest) {
  const OpenSSLHashValue digest(ConstData(std::string(20, '\x01')), NID_sha1);
  Written(MakeActionSiteSubscribeAction(*propagator_, siteMasthead_, digest));
  EXPECT_EQ(written_[0].relevance, std::string("sha1 of file \"ActionSite.aqdm\" of client folder of site ") +
                                       QuotedTestSiteURL +
                                       " != sha1 of file \"masthead\" of folder \"__Local\" of client folder of site " +
                                       QuotedTestSiteURL);
  EXPECT_EQ(written_[0].script,
            std::string("continue if {sha1 of file \"ActionSite.aqdm\" of client folder of site ") +
                QuotedTestSiteURL + " = \"0101010101010101010101010101010101010101\"}\nsubscribe ActionSite.aqdm\n");
  EXPECT_EQ(written_[0].id, 0x7F000000u | DeploymentBits());
}

TEST_F(SiteSubscriptionActionsTest, CustomSiteActions) {
  SetDeploymentTextEncodings(UTF8Ref("UTF-8"));
  const CustomSiteName site("Tools \xC3\xA9t\xC3\xA9");
  const std::string before = MaxObjectID();
  EXPECT_EQ(MakeCustomSiteSubscribeAction(*propagator_, site, Mode(SubscriptionMode::AdHoc)), "");
  EXPECT_EQ(MakeCustomSiteUnsubscribeAction(*propagator_, site, Mode(SubscriptionMode::AdHoc)), "");
  EXPECT_EQ(MaxObjectID(), before);

  const std::string subscribe = MakeCustomSiteSubscribeAction(*propagator_, site, Mode(SubscriptionMode::All));
  const std::string unsubscribe = MakeCustomSiteUnsubscribeAction(*propagator_, site, Mode(SubscriptionMode::All));
  Written(subscribe);
  Written(unsubscribe);
  SetDeploymentTextEncodings(UTF8Ref("US-ASCII"));
  ASSERT_EQ(written_.size(), 2u);
  EXPECT_NE(written_[0].id, written_[1].id);
  EXPECT_NE(MaxObjectID(), before);

  const std::string tag(site.StoreName().View());
  const std::string time(FormatDateTime(DateTime(propagator_->StartTime().MicrosecondsSinceEpoch(), TimeZone(0)))
                             .View());
  EXPECT_EQ(written_[0].script,
            "custom site subscribe " + tag + " as \"Tools%20%c3%a9t%c3%a9\" on \"" + time + "\"");
  EXPECT_EQ(written_[1].script, "custom site unsubscribe " + tag + " on \"" + time + "\"");
  const std::string effective = "(not exists custom site subscription effective date \"" + tag +
                                "\" whose (it > universal time \"" + time + "\"))";
  EXPECT_EQ(written_[0].relevance, "(not exists site whose (type of it = \"Custom Site\" and site tag of it = \"" +
                                       tag + "\")) AND " + effective);
  EXPECT_EQ(written_[1].relevance, "((exists site whose (type of it = \"Custom Site\" and site tag of it = \"" + tag +
                                       "\")) AND " + effective + ") AND (not (true))");
  const std::string siteURL = std::string("http://site.test:52311/cgi-bin/") + tag;
  EXPECT_EQ(written_[0].name, "Subscribe to Site " + siteURL);
  EXPECT_EQ(written_[1].name, "Unsubscribe from Site " + siteURL);
  EXPECT_EQ(written_[1].sourceSiteURL, TestSiteURL);
}

TEST_F(SiteSubscriptionActionsTest, StoredObjectCarriesTheFieldsInOrder) {
  const DatabaseObject object = MakeSubscriptionActionObject(*propagator_, 77, "T", "R", "S", "U");
  std::vector<std::string> names;
  for (const ContentField& field : object.Fields) names.push_back(field.Name.ToStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "TimeIssued", "IsSubscriptionAction", "Relevance",
                                             "EmbeddedAction", "____EmbeddedActionType", "SuccessCriteria",
                                             "SourceSiteName", "SourceSiteURL", "RetryCount", "RetryDelay",
                                             "TryCount", "ActiveUserRelevance"}));
  EXPECT_EQ(object.FindField("Relevance", 1).View(), "R");
  EXPECT_EQ(object.FindField("TimeIssued", 0).View(), FormatDateTime(propagator_->StartTime()).View());
  EXPECT_EQ(object.FindField("RetryDelay", 0).View(), "1 hour");
  EXPECT_EQ(object.ID, 77u);
  EXPECT_EQ(object.ContentType, DatabaseObject::ActionType);
  EXPECT_EQ(object.Sitename.View(), "ActionSite");
}
