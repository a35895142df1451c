#include "Shared/Store/Actions/Documents/ActionDocument.h"

#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Store/Actions/SuccessCriteria.h"
#include "Shared/Store/ContentItems/ContentActionFields.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Portable/Codecs/Base64Decoder.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// 2020-06-01 00:00:00 UTC.
constexpr std::int64_t June2020 = 1590969600LL * 1000000;

class ActionDocumentTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  static Action MakeAction(const Fields& fields, std::uint32_t id = 12) {
    DatabaseObject object;
    object.ContentType = DatabaseObject::ActionType;
    object.ID = id;
    object.Name.Assign(UTF8Ref("Patch"));
    object.Username.Assign(UTF8Ref("alice"));
    object.CreationTime = June2020;
    for (const auto& [field, value] : fields) object.AddField(UTF8Ref(field), UTF8Ref(value));
    return MakeActionFromObject(object, June2020);
  }

  // The document with its random boundaries replaced by B1, B2, ...
  static std::string Document(const Action& action, const ActionDocumentInputs& inputs = {}) {
    std::string text = WriteActionDocument(DeploymentTextEncoding(), action, inputs);
    int n = 0;
    for (std::size_t at = text.find("boundary=\""); at != std::string::npos; at = text.find("boundary=\"", at + 1)) {
      const std::size_t begin = at + 10;
      const std::string boundary = text.substr(begin, text.find('"', begin) - begin);
      const std::string name = "B" + std::to_string(++n);
      for (std::size_t p = text.find(boundary); p != std::string::npos; p = text.find(boundary, p + name.size()))
        text.replace(p, boundary.size(), name);
    }
    return text;
  }

  // The fields of a site subscription action as the site code stores them.
  static Fields SubscriptionFields() {
    return {{"TimeIssued", "Mon, 01 Jun 2020 00:00:00 +0000"},
            {"IsSubscriptionAction", "Yes"},
            {"Relevance", "(exists site \"x\") AND /* targeting */ (true)"},
            {"EmbeddedAction", "continue if {sha1 of file \"x.eqdm\" /* digest */ = \"ab\"}\nsubscribe x.eqdm\n"},
            {"____EmbeddedActionType", "application/x-Remedo-Windows-Shell"},
            {"SuccessCriteria", WriteSuccessCriteriaText(MakeOriginalRelevanceCriteria(), UTF8Ref()).ToStdString()},
            {"SourceSiteName", "ActionSite"},
            {"SourceSiteURL", "http://site.test:52311/cgi-bin/actionsite"},
            {"RetryCount", "999"},
            {"RetryDelay", "1 hour"},
            {"TryCount", "0"},
            {"ActiveUserRelevance", "true"}};
  }
  static Fields SingleActionFields(Fields more = {}) {
    Fields fields = {{"TimeIssued", "Mon, 01 Jun 2020 00:00:00 +0000"},
                     {"Relevance", "windows of operating system"},
                     {"EmbeddedAction", "run {name /* x */ of it} {{x}}\n"}};
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
  }
  static bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }
  static std::size_t Count(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
  }
};

}  // namespace

TEST_F(ActionDocumentTest, SubscriptionActionInTheFormForOlderClients) {
  // No targeting class, reporting suppressed, no status analysis; relevance
  // and script lose their comments, the script keeps its braces.
  const std::string expected =
      "MIME-Version: 1.0\r\n"
      "Character-Set: US-ASCII\r\n"
      "Subject: Subscribe\r\n"
      "Content-Type: multipart/digest; boundary=\"B1\"\r\n"
      "\r\n"
      "\r\n"
      "--B1\r\n"
      "Subject: Subscribe\r\n"
      "X-Action-Component-Type: Action\r\n"
      "X-Action-Suppress-Reporting: 1\r\n"
      "X-Relevant-When: (true) OR ((active count of action > 0) AND (active count of action <= 999))\r\n"
      "X-Relevant-When: true\r\n"
      "X-Classify-Subsequent-Relevance: Applicability\r\n"
      "X-Relevant-When: (exists site \"x\") AND   (true)\r\n"
      "X-Remedo-ID: 2130706433\r\n"
      "Content-Type: multipart/related; boundary=\"B2\"; type=\"application/x-orvane-itclient-action\"\r\n"
      "\r\n"
      "\r\n"
      "--B2\r\n"
      "Content-Type: application/x-orvane-itclient-action\r\n"
      "\r\n"
      "Content-Type: application/x-Remedo-Windows-Shell\r\n"
      "action-ui-name: Subscribe\r\n"
      "action-ui-remote-consoles: 1\r\n"
      "site-context: http://site.test:52311/cgi-bin/actionsite\r\n"
      "remedo-context: 2130706433\r\n"
      "activate-when: true\r\n"
      "activate-when: true\r\n"
      "activate-when: true\r\n"
      "activate-when: true\r\n"
      "activate-when: active count of action <= 999\r\n"
      "activate-when: (active count of action = 0) OR (not exists active start time of action) OR "
      "((now - active start time of action) > (hour))\r\n"
      "activate-when: (active count of action > 0) OR (true)\r\n"
      "activate-when: true\r\n"
      "activate-when: true\r\n"
      "activate-when: true\r\n"
      "action-parameter: \"action issue date\"=\"Mon, 01 Jun 2020 00:00:00 +0000\"\r\n"
      "\r\n"
      "continue if {sha1 of file \"x.eqdm\"   = \"ab\"}\r\n"
      "subscribe x.eqdm\r\n"
      "\r\n"
      "--B2--\r\n"
      "\r\n"
      "--B1--\r\n";
  const Action action = [] {
    DatabaseObject stored;
    stored.ContentType = DatabaseObject::ActionType;
    stored.ID = 0x7F000001;
    stored.Name.Assign(UTF8Ref("Subscribe"));
    stored.CreationTime = June2020;
    stored.SetField("Name", UTF8Ref("Subscribe"));
    for (const auto& [field, value] : SubscriptionFields()) stored.AddField(UTF8Ref(field), UTF8Ref(value));
    return MakeActionFromObject(stored, June2020);
  }();
  ASSERT_EQ(action.Kind(), SubscriptionActionKind);
  ActionDocumentInputs inputs;
  inputs.distributor = AutoUString<UTF8>(UTF8Ref("actionsite"));
  EXPECT_EQ(Document(action, inputs), expected);
  // Asking for the new-client form changes nothing for a subscription action.
  inputs.newClientRequest = true;
  EXPECT_EQ(Document(action, inputs), expected);
}

TEST_F(ActionDocumentTest, FormsOfASingleAction) {
  const Action action = MakeAction(SingleActionFields());
  // For older clients: targeting classified, activation clauses in the script
  // message, and the status analysis as a second part.
  const std::string older = Document(action);
  EXPECT_EQ(Count(older, "\r\n--B1\r\n"), 2u);
  EXPECT_TRUE(Has(older, "X-Classify-Subsequent-Relevance: Targeting\r\nX-Relevant-When: true\r\n"));
  EXPECT_EQ(Count(older, "activate-when: "), 10u);
  EXPECT_TRUE(Has(older, "activate-when: not locked of action lock state\r\n"));
  EXPECT_FALSE(Has(older, "X-Success-Criteria"));
  EXPECT_TRUE(Has(older, "Subject: Status of Action 12\r\n"));
  EXPECT_FALSE(Has(older, "version of client >= \"7.0\""));

  // The new-client form: one part carrying success criteria, options and the
  // site context; no activation clauses.
  ActionDocumentInputs inputs;
  inputs.newClientRequest = true;
  const std::string newer = Document(action, inputs);
  EXPECT_EQ(Count(newer, "\r\n--B1\r\n"), 1u);
  EXPECT_TRUE(Has(newer, "X-Relevant-When: version of client >= \"7.0\"\r\nContent-Type: multipart/digest"));
  EXPECT_TRUE(Has(newer, "X-Success-Criteria: RunToCompletion\r\nX-Remedo-ID: 12\r\n"
                         "X-Orvane-Minimum-Required-Client-Version: 7.0.0.0\r\n"));
  EXPECT_TRUE(Has(newer, "action-ui-name: Patch\r\naction-ui-remote-consoles: 1\r\nsite-context: \r\n"
                         "Content-Type: multipart/related"));
  EXPECT_FALSE(Has(newer, "activate-when"));
  // A target relevance of "true" writes no targeting at all.
  EXPECT_FALSE(Has(newer, "Targeting"));
  // Comments in substitutions become one space; literal braces stay doubled.
  EXPECT_TRUE(Has(newer, "\r\n\r\nrun {name   of it} {{x}}\r\n"));
}

TEST_F(ActionDocumentTest, ComputerGroupOfferStaysInTheOlderForm) {
  const Action action = MakeAction(SingleActionFields({{"IsComputerGroupAction", "Yes"}, {"IsOffer", "Yes"}}));
  ASSERT_EQ(action.Kind(), ComputerGroupActionKind);
  ActionDocumentInputs inputs;
  inputs.newClientRequest = true;
  const std::string text = Document(action, inputs);
  EXPECT_TRUE(Has(text, "X-Relevant-When: version of client >= \"7.0\"\r\n"));
  EXPECT_EQ(Count(text, "activate-when: "), 10u);
  EXPECT_TRUE(Has(text, "X-Action-Suppress-Reporting: 1\r\n"));
  EXPECT_FALSE(Has(text, "Status of Action"));
  EXPECT_FALSE(Has(text, "X-Success-Criteria"));
}

TEST_F(ActionDocumentTest, ComputerIDTargetsAtTheTopAndInThePart) {
  const Action action = MakeAction(SingleActionFields({{"SelectedComputerList", "\"|5|\""}}));
  ASSERT_EQ(action.Targeting().TargetingMethod(), ByComputerID);
  const std::string target(action.Targeting().GetTargetRelevance().Ref().View());
  ASSERT_FALSE(target.empty());
  const std::string text = Document(action);
  EXPECT_TRUE(Has(text, "Subject: Patch\r\nX-Relevant-When: " + target + "\r\nContent-Type: multipart/digest"));
  // In the part the targeting is the source-site clause alone; the status
  // analysis has no analysis relevance.
  EXPECT_TRUE(Has(text, "X-Classify-Subsequent-Relevance: Targeting\r\nX-Relevant-When: true\r\n"));
  EXPECT_EQ(Count(text.substr(text.find("Status of Action")), "X-Relevant-When"), 2u);
}

TEST_F(ActionDocumentTest, Parameters) {
  struct Case {
    Fields parameters;
    std::vector<std::string> fields;  // after the issue date
  };
  const Case cases[] = {
      {{}, {}},
      {{{"ActionParameter", "\"b\"=\"a %22q%22%3dx%25y\""}, {"ActionParameter", "\"a\"=\"plain text\""}},
       {"action-parameter: \"a\"=\"plain text\"", "action-parameter: \"b\"=\"a %22q%22%3dx%25y\""}},
  };
  for (const Case& c : cases) {
    const std::string text = Document(MakeAction(SingleActionFields(c.parameters)));
    std::string expected = "action-parameter: \"action issue date\"=\"Mon, 01 Jun 2020 00:00:00 +0000\"\r\n";
    for (const std::string& field : c.fields) expected += field + "\r\n";
    EXPECT_TRUE(Has(text, expected + "\r\n")) << text;
    EXPECT_EQ(Count(text, "action-parameter: "), 1 + c.fields.size());
  }
}

TEST_F(ActionDocumentTest, SecureParametersAreSealedUnderTheKey) {
  const Action action = MakeAction(SingleActionFields());
  ActionDocumentInputs inputs;
  inputs.secureParameters.emplace(AutoUString<UTF8>(UTF8Ref("pass word")), AutoUString<UTF8>(UTF8Ref("s3cret")));
  EXPECT_THROW(Document(action, inputs), RequirementFailure);

  inputs.keyAndIV.emplace(EVP_aes_256_cbc());
  const std::string text = Document(action, inputs);
  const std::string prefix = "action-parameter: \"pass word\"=secure ";
  const std::size_t at = text.find(prefix);
  ASSERT_NE(at, std::string::npos);
  const std::size_t begin = at + prefix.size();
  const std::string sealed = text.substr(begin, text.find('"', begin) - begin);
  EXPECT_FALSE(Has(text, "s3cret"));
  const std::vector<std::uint8_t> bytes = Base64DecodeBytes(UTF8Ref(sealed));
  std::string opened;
  StringReceiver sink(opened);
  SymmetricCipher decrypt(sink, inputs.keyAndIV->cipher, ConstData(inputs.keyAndIV->key.data(), inputs.keyAndIV->key.size()),
                          ConstData(inputs.keyAndIV->iv.data(), inputs.keyAndIV->iv.size()), true);
  decrypt.Start();
  decrypt.Receive(ConstData(bytes.data(), bytes.size()));
  decrypt.End();
  EXPECT_EQ(opened, "s3cret");
}

TEST_F(ActionDocumentTest, ScriptsOfOtherTypesAndRefusedKinds) {
  const Action other = MakeAction({{"TimeIssued", "Mon, 01 Jun 2020 00:00:00 +0000"},
                                   {"Relevance", "true"},
                                   {"____EmbeddedActionType", "application/x-sh"},
                                   {"EmbeddedAction", "echo {a /* b */} {{c}}\n"}});
  EXPECT_TRUE(Has(Document(other), "\r\n\r\necho {a /* b */} {{c}}\r\n"));

  const Action member = MakeAction(SingleActionFields({{"IsMultipleActionGroupMember", "Yes"}}));
  ASSERT_EQ(member.Kind(), GroupMemberActionKind);
  try {
    Document(member);
    FAIL() << "a group member was written";
  } catch (const RequirementFailure& failure) {
    EXPECT_TRUE(Has(failure.what(), "!action.IsMultipleActionGroupMember() && !action.IsStartEndAction()"));
  }
}
