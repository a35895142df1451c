#include "Shared/Store/Analyses/AnalysisActivation.h"

#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "Shared/Sites/SiteIndex.h"
#include "Shared/Store/DatabaseObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const IANANamedTextEncoding UTF8Encoding(UTF8Ref("UTF-8"));

DatabaseObject ActivationObject(std::uint32_t parentID) {
  DatabaseObject object;
  object.ContentType = 6;
  object.ID = 77;
  object.ParentID = parentID;
  object.CreationTime = 1700000000123456;
  object.Username.Assign(UTF8Ref("alice"));
  object.Name.Assign(UTF8Ref("Patches"));
  return object;
}

SiteIndex MakeSites() {
  SiteIndex sites;
  std::vector<SiteIndexRow> rows(2);
  rows[0].siteType = 1;
  rows[0].siteID = 1;
  rows[0].name.Assign(UTF8Ref("ActionSite"));
  rows[0].url.Assign(UTF8Ref("http://root:52311/cgi-bin/bfgather.exe/actionsite"));
  rows[1].siteType = 0;
  rows[1].siteID = 9;
  rows[1].oldSiteID = 3;
  rows[1].name.Assign(UTF8Ref("Patches"));
  rows[1].url.Assign(UTF8Ref("http://sync.example/patches"));
  sites.Build(rows);
  return sites;
}

// The document with its random boundary written as "B".
std::string Normalized(const AutoUString<IANANamedTextEncoding>& document) {
  std::string text(document.View());
  const std::string key = "boundary = \"";
  const std::size_t start = text.find(key);
  if (start == std::string::npos) return text;
  const std::size_t end = text.find('"', start + key.size());
  const std::string boundary = text.substr(start + key.size(), end - start - key.size());
  for (std::size_t at = text.find(boundary); at != std::string::npos; at = text.find(boundary, at + 1))
    text.replace(at, boundary.size(), "B");
  return text;
}

class AnalysisActivationTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
};

TEST_F(AnalysisActivationTest, ReadsTheStoredObject) {
  for (std::uint32_t parentID : {0u, 1u, 2u}) {
    EXPECT_EQ(AnalysisActivation(ActivationObject(parentID)).IsActive(), parentID != 1) << parentID;
  }
  DatabaseObject object = ActivationObject(0);
  object.AddField("SourceRemedoID", "4");
  object.AddField("SourceRemedoID", "4294967295");
  object.SetField("SourceSiteID", "3");
  object.SetField("SourceSiteURL", "http://sync.example/patches");
  object.SetField("Delay", "00:15:00");
  const AnalysisActivation activation(object);
  EXPECT_EQ(activation.Name().View(), "Patches");
  EXPECT_EQ(activation.ActivationID(), 77u);
  EXPECT_EQ(activation.Username().View(), "alice");
  // The time is kept in whole seconds.
  EXPECT_EQ(activation.GetActivationTime().MicrosecondsSinceEpoch(), 1700000000000000);
  EXPECT_EQ(activation.GetActivationTime().zone, TimeZone(0));
  EXPECT_EQ(activation.SourceRemedoID(), std::optional<std::uint32_t>(4294967295u));
  EXPECT_EQ(activation.SourceSiteID(), std::optional<std::uint32_t>(3));
  EXPECT_EQ(activation.SourceSiteURL()->View(), "http://sync.example/patches");
  EXPECT_EQ(activation.GetDelay(), std::optional<std::int64_t>(15 * 60 * 1000000LL));
  EXPECT_TRUE(activation.PropertyReferences().empty());

  const AnalysisActivation empty;
  EXPECT_FALSE(empty.IsActive());
  EXPECT_FALSE(empty.SourceRemedoID());
  EXPECT_EQ(empty.GetActivationTime().MicrosecondsSinceEpoch(), 0);
}

TEST_F(AnalysisActivationTest, RefusesSourceNumbersThatAreNotNumbers) {
  const struct {
    const char* field;
    const char* value;
    bool tooLarge;
  } cases[] = {{"SourceRemedoID", "", false},      {"SourceRemedoID", "12a", false},
               {"SourceSiteID", "-1", false},      {"SourceSiteID", " 3", false},
               {"SourceRemedoID", "4294967296", true}, {"SourceSiteID", "99999999999999999999", true}};
  for (const auto& c : cases) {
    DatabaseObject object = ActivationObject(0);
    object.SetField(UTF8Ref(std::string(c.field)), UTF8Ref(std::string(c.value)));
    if (c.tooLarge)
      EXPECT_THROW(AnalysisActivation{object}, NumeralTooLarge) << c.field << "=" << c.value;
    else
      EXPECT_THROW(AnalysisActivation{object}, NotANumeral) << c.field << "=" << c.value;
  }
}

TEST_F(AnalysisActivationTest, WritesItsFields) {
  AnalysisActivation activation;
  activation.SetName("Patches");
  activation.SetSourceRemedoID(ORVRemedoID{9, 4});
  activation.SetSourceSiteURL("http://sync.example/patches");
  activation.SetDelay(60 * 1000000LL);
  activation.SetIssuer("alice");
  DatabaseObject object;
  activation.WriteFields(object);
  EXPECT_EQ(object.Name.View(), "Patches");
  EXPECT_EQ(object.FindField("SourceRemedoID", 0).View(), "4");
  EXPECT_EQ(object.FindField("SourceSiteURL", 0).View(), "http://sync.example/patches");
  EXPECT_EQ(object.FindField("Issuer", 0).View(), "alice");
  EXPECT_EQ(object.FindField("Delay", 0).View(), "00:01:00");
  EXPECT_EQ(object.FindField("SourceSiteID", 0).begin, nullptr);
  const AnalysisActivation readBack(object);
  EXPECT_EQ(readBack.SourceRemedoID(), activation.SourceRemedoID());
  EXPECT_EQ(readBack.GetDelay(), activation.GetDelay());

  // Without a source nothing of it is written.
  DatabaseObject plain;
  AnalysisActivation().WriteFields(plain);
  EXPECT_EQ(plain.FindField("SourceRemedoID", 0).begin, nullptr);
  EXPECT_EQ(plain.FindField("SourceSiteURL", 0).begin, nullptr);
  EXPECT_EQ(plain.FindField("Delay", 0).begin, nullptr);

  // An older activation that names its site by number keeps the number.
  DatabaseObject older = ActivationObject(0);
  older.SetField("SourceRemedoID", "4");
  older.SetField("SourceSiteID", "3");
  DatabaseObject rewritten;
  AnalysisActivation(older).WriteFields(rewritten);
  EXPECT_EQ(rewritten.FindField("SourceSiteID", 0).View(), "3");
  EXPECT_EQ(rewritten.FindField("SourceSiteURL", 0).begin, nullptr);
}

TEST_F(AnalysisActivationTest, FindsItsSourceBySiteURLThenOldSiteID) {
  const struct {
    const char* remedoID;
    const char* url;
    const char* oldSiteID;
    ORVRemedoID expected;
  } cases[] = {
      {"4", "http://sync.example/patches", nullptr, {9, 4}},
      {"4", "http://SYNC.example/patches", nullptr, ORVRemedoID()},
      {"4", "http://elsewhere/patches", "3", {9, 4}},
      {"4", nullptr, "3", {9, 4}},
      {"4", "http://elsewhere/patches", "5", ORVRemedoID()},
      {"4", nullptr, nullptr, ORVRemedoID()},
      {nullptr, "http://sync.example/patches", "3", ORVRemedoID()},
  };
  for (const auto& c : cases) {
    DatabaseObject object = ActivationObject(0);
    if (c.remedoID) object.SetField("SourceRemedoID", UTF8Ref(std::string(c.remedoID)));
    if (c.url) object.SetField("SourceSiteURL", UTF8Ref(std::string(c.url)));
    if (c.oldSiteID) object.SetField("SourceSiteID", UTF8Ref(std::string(c.oldSiteID)));
    SiteIndex sites = MakeSites();
    const ORVRemedoID found = AnalysisActivation(object).GetSourceRemedoID(sites);
    EXPECT_EQ(found, c.expected) << (c.url ? c.url : "-") << " " << (c.oldSiteID ? c.oldSiteID : "-");
  }
}

TEST_F(AnalysisActivationTest, DocumentWithSourceContext) {
  AnalysisActivation activation;
  activation.SetName("Patches\nfor all");
  activation.SetSourceRemedoID(ORVRemedoID{9, 4});
  activation.SetSourceSiteURL("http://sync.example/patches");
  const AutoUString<IANANamedTextEncoding> document = activation.MakeDocument(1234, MakeSites(), {}, UTF8Encoding);
  EXPECT_EQ(document.EncodingRecord(), UTF8Encoding);
  EXPECT_EQ(Normalized(document),
            "MIME-Version: 1.0\r\n"
            "Character-Set: UTF-8\r\n"
            "Content-Type: multipart/related; boundary = \"B\"; type=\"application/x-orvane-itclient-analysis\"\r\n"
            "Subject: Patches\r\n\tfor all\r\n"
            "X-Remedo-ID: 1234\r\n"
            "X-Relevant-When: version of client >= \"6.0.0.0\"\r\n"
            "Site-Context: http://sync.example/patches\r\n"
            "Remedo-Context: 4\r\n"
            "\r\n"
            "\r\n"
            "--B--\r\n");
}

TEST_F(AnalysisActivationTest, DocumentWithPropertyReferences) {
  AnalysisActivation activation;
  activation.SetName("Combined");
  activation.SetSourceRemedoID(ORVRemedoID{9, 4});
  activation.SetSourceSiteURL("http://sync.example/patches");
  activation.PropertyReferences() = {{9, 4, 1}, {9, 4, 2}, {1, 8, 3}, {42, 1, 1}};
  // No result for (9, 4, 2): logged and left out; site 42 is unknown: left out.
  const std::vector<AnalysisPropertyResult> results = {{500, 1, 8, 3}, {501, 9, 4, 1}, {502, 9, 4, 1}};
  const std::string text = Normalized(activation.MakeDocument(7, MakeSites(), results, UTF8Encoding));
  EXPECT_EQ(text.find("Site-Context: http://sync.example/patches\r\nRemedo-Context: 4\r\n\r\n"), std::string::npos);
  const std::size_t body = text.find("\r\n\r\n");
  ASSERT_NE(body, std::string::npos);
  EXPECT_EQ(text.substr(body + 4),
            "\r\n--B\r\n"
            "Content-Type: application/x-orvane-itclient-property-reference\r\n"
            "Site-Context: http://root:52311/cgi-bin/bfgather.exe/actionsite\r\n"
            "Remedo-Context: 8\r\n"
            "X-Property-ID: 3\r\n"
            "X-Result-ID: 500\r\n"
            "\r\n"
            "\r\n--B\r\n"
            "Content-Type: application/x-orvane-itclient-property-reference\r\n"
            "Site-Context: http://sync.example/patches\r\n"
            "Remedo-Context: 4\r\n"
            "X-Property-ID: 1\r\n"
            "X-Result-ID: 501\r\n"
            "\r\n"
            "\r\n--B--\r\n");
}

TEST_F(AnalysisActivationTest, HeartbeatDocument) {
  AnalysisActivation heartbeat;
  heartbeat.SetName(AnalysisActivation::HeartbeatName);
  heartbeat.SetDelay(6 * 3600 * 1000000LL);
  const std::string expected =
      "MIME-Version: 1.0\r\n"
      "Character-Set: UTF-8\r\n"
      "X-Relevant-When: True\r\n"
      "Content-Type: multipart/digest; boundary = \"B\"\r\n"
      "\r\n"
      "\r\n--B\r\n"
      "Subject: Heartbeat Analysis\r\n"
      "X-Relevance-Evaluation-Period: 06:00:00\r\n"
      "X-Remedo-ID: 42\r\n"
      "Content-Type: application/x-orvane-itclient-analysis\r\n"
      "\r\n"
      "q42: apparent registration server time"
      "\r\n--B--\r\n";
  EXPECT_EQ(Normalized(heartbeat.MakeHeartbeatDocument(42, UTF8Encoding)), expected);
  EXPECT_EQ(Normalized(heartbeat.MakeDocument(42, MakeSites(), {}, UTF8Encoding)), expected);

  // Without a delay no period is named.
  AnalysisActivation noDelay;
  noDelay.SetName(AnalysisActivation::HeartbeatName);
  EXPECT_EQ(Normalized(noDelay.MakeHeartbeatDocument(42, UTF8Encoding)).find("X-Relevance-Evaluation-Period"),
            std::string::npos);

  // With a source analysis the name does not make it a heartbeat.
  heartbeat.SetSourceRemedoID(ORVRemedoID{9, 4});
  EXPECT_NE(Normalized(heartbeat.MakeDocument(42, MakeSites(), {}, UTF8Encoding)).find("multipart/related"),
            std::string::npos);
}

TEST_F(AnalysisActivationTest, ForSourceAnalysis) {
  ORVRemedo analysis;
  analysis.SetContentType(ContentType::Analysis);
  analysis.GetPropertyIDSet() = {{9, 4, 1}, {9, 4, 2}};
  const AnalysisActivation referring =
      AnalysisActivation::ForSourceAnalysis(ORVRemedoID{9, 4}, analysis, "Name", "http://sync.example/patches");
  EXPECT_EQ(referring.Name().View(), "Name");
  EXPECT_EQ(referring.SourceRemedoID(), std::optional<std::uint32_t>(4));
  EXPECT_EQ(referring.SourceSiteURL()->View(), "http://sync.example/patches");
  EXPECT_EQ(referring.PropertyReferences(), analysis.GetPropertyIDSet());
  EXPECT_FALSE(referring.IsActive());

  analysis.GetAnalysisProperties().emplace_back();
  const AnalysisActivation own =
      AnalysisActivation::ForSourceAnalysis(ORVRemedoID{9, 4}, analysis, "Name", "http://sync.example/patches");
  EXPECT_TRUE(own.PropertyReferences().empty());
}

}  // namespace
