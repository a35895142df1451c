#include "Shared/Sites/Verification/ContentSignature.h"

#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Files/FilePumps.h"
#include "Shared/Portable/MIME/MessagePartMaker.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"
#include "Shared/Sites/Digests/RemedoMIMEDigestReceiver.h"
#include "Shared/Sites/PropagationSite.h"
#include "Shared/Sites/Verification/AuthenticationInterface.h"
#include "Shared/Sites/Verification/TextfieldsHash.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Store/Remedo/ORVRemedo.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"

#include <gtest/gtest.h>
#include <openssl/obj_mac.h>

#include <fstream>
#include <string>

namespace {

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string HexDigest(const std::string& bytes, int nid) {
  HashSet set;
  set.SetAlgorithms({nid});
  DataReceiver::ReceiveAll(set, ConstData(bytes));
  return set.Find(nid)->Value().ToHexStdString();
}

// One task with a script action and an address link, as the site's digest
// file holds it.
std::string TaskMessage(std::uint32_t id) {
  return Lines({"Subject: Task " + std::to_string(id),
                "X-Remedo-ID: " + std::to_string(id),
                "X-Remedo-Type: Task",
                "X-Relevant-When: true",
                "ActionSettings: <ActionSettings ContentID=\"Action1\"><Settings><HasRunningMessage>true"
                "</HasRunningMessage></Settings></ActionSettings>",
                "Content-Type: multipart/related; boundary=\"rel\"",
                "",
                "--rel",
                "Content-Type: text/html",
                "",
                "<!-- StartORVRemedoMessage -->Fix it<!-- EndORVRemedoMessage -->",
                "<!-- StartORVRemedoPrelink -->Click <!-- EndORVRemedoPrelink --><A href=\"cid:Action1\">"
                "<!-- StartORVRemedoLink -->here<!-- EndORVRemedoLink --></A>"
                "<!-- StartORVRemedoPostlink -->.<!-- EndORVRemedoPostlink -->",
                "<!-- StartORVRemedoPrelink -->Or <!-- EndORVRemedoPrelink --><A href=\"http://example.test/i\">"
                "<!-- StartORVRemedoLink -->read<!-- EndORVRemedoLink --></A>"
                "<!-- StartORVRemedoPostlink -->!<!-- EndORVRemedoPostlink -->",
                "--rel",
                "Content-Type: application/x-Remedo-Windows-Shell",
                "Content-ID: Action1",
                "",
                "  first line",
                "second line  ",
                "--rel--"});
}

// A digest whose first item is signed and whose second is plain.
std::string DigestFile() {
  return Lines({"Content-Type: multipart/digest; boundary=\"d\"", "", "--d", "",
                "Content-Type: multipart/signed; boundary=\"s\"; micalg=sha-256; "
                "protocol=\"application/pkcs7-signature\"",
                "", "--s"}) +
         TaskMessage(12) +
         Lines({"--s", "Content-Type: application/pkcs7-signature", "", "AAAA", "--s--", "", "--d", ""}) +
         TaskMessage(13) + Lines({"--d--"});
}

class FakeAuthentication : public AuthenticationInterface {
public:
  FakeAuthentication(const FileLocation& directory, const Masthead& masthead)
      : directory_(directory), masthead_(masthead) {}

  ORVSite GetSite(std::int32_t) override { return ORVSite(); }
  FileLocation GetSiteDirectory(std::int32_t) override { return directory_; }
  const Masthead& GetMasthead() override { return masthead_; }
  AutoX509Stack GetCertificates(const PropagationSite&) override { return AutoX509Stack(); }
  AutoUString<IANANamedTextEncoding> GetSignedContent(const ORVRemedoID&) override {
    return AutoUString<IANANamedTextEncoding>(UStringRef<IANANamedTextEncoding>(signedText), DeploymentTextEncoding());
  }

  std::string signedText;

private:
  FileLocation directory_;
  const Masthead& masthead_;
};

class ContentSignatureTest : public MastheadTest::SiteMastheadFixture {
protected:
  void SetUp() override {
    SiteMastheadFixture::SetUp();
    Write("Questions.qdx", DigestFile());
    ListDigests({{"sha1", HexDigest(DigestFile(), NID_sha1)}, {"sha256", HexDigest(DigestFile(), NID_sha256)}});
    RemedoMap items;
    const bool stop = false;
    RemedoMIMEDigestReceiver receiver(UTF8Ref("Questions.qdx"), UTF8Ref("Test Site"), 7, &stop, directory_.Location(),
                                      nullptr, items);
    MessagePartMaker maker;
    maker.SetTarget(receiver);
    ReadMessageFile(directory_.Location("Questions.qdx"), maker);
    ASSERT_EQ(items.count(12), 1u);
    ASSERT_EQ(items.count(13), 1u);
    signedItem_ = items.at(12);
    plainItem_ = items.at(13);
    ASSERT_FALSE(signedItem_.IsActionSiteItem());
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(directory_.Join(name), std::ios::binary) << text;
  }

  void ListDigests(std::initializer_list<std::pair<std::string, std::string>> digests) {
    std::string entry =
        "Name: Questions.qdx\r\nType: FILE\r\nURL: http://site.test/Questions.qdx\r\n"
        "Modified: Sat, 29 Feb 2020 01:02:03 +0000\r\n";
    for (const auto& [algorithm, hex] : digests) entry += "HashInfo: " + algorithm + "," + hex + "\r\n";
    Write("__sdirlist",
          Lines({"Content-Type: multipart/x-directory2; boundary=\"L\"", "", "--L", ""}) + entry + Lines({"--L--"}));
  }

  // Empty when verified, else the failure's message.
  std::string Check(const ORVRemedo& item) {
    FakeAuthentication authentication(directory_.Location(), masthead_);
    try {
      const auto issuer = VerifyContentSignature(item, authentication);
      EXPECT_FALSE(issuer.has_value());
      EXPECT_TRUE(IsContentSignatureValid(item, authentication));
      return "";
    } catch (const RemedoSignatureVerificationFailure& failure) {
      EXPECT_FALSE(IsContentSignatureValid(item, authentication));
      return failure.GetMessage().ToStdString();
    }
  }

  TemporaryDirectory directory_;
  ORVRemedo signedItem_;
  ORVRemedo plainItem_;
};

TEST_F(ContentSignatureTest, GatheredItemsMatchTheirCopyInTheListedDigestFile) {
  EXPECT_EQ(Check(signedItem_), "");
  EXPECT_EQ(Check(plainItem_), "");

  // Line ends and blanks at the ends of a script make no difference.
  ORVRemedo crlf = signedItem_;
  crlf.Actions()[0].Script.Script.Assign(UTF8Ref("first line\r\nsecond line\r\n"));
  EXPECT_EQ(Check(crlf), "");
}

TEST_F(ContentSignatureTest, EveryDifferenceFromTheDigestFileIsNamed) {
  const auto changed = [&](auto change) {
    ORVRemedo item = signedItem_;
    change(item);
    return Check(item);
  };
  EXPECT_EQ(changed([](ORVRemedo& i) { i.Actions()[0].Script.Script.Assign(UTF8Ref("other")); }),
            "The remedo contains an action with an unsigned action script.");
  EXPECT_EQ(changed([](ORVRemedo& i) { i.Actions()[0].Settings.reset(); }),
            "The remedo contains an action with unsigned settings.");
  EXPECT_EQ(changed([](ORVRemedo& i) { i.Actions()[0].SuccessCriteria = MakeOriginalRelevanceCriteria(); }),
            "The remedo contains an action with unsigned success criteria.");
  EXPECT_EQ(changed([](ORVRemedo& i) { i.SetDescription(CompressedUTF8String(UTF8Ref("Other"))); }),
            "Unable to verify the remedo description.");
  EXPECT_EQ(changed([](ORVRemedo& i) { i.Actions()[0].PreLink.Assign(UTF8Ref("Press ")); }),
            "Unable to verify the remedo action descriptions.");
  EXPECT_EQ(changed([](ORVRemedo& i) { i.Actions().pop_back(); }), "Unable to verify the remedo action descriptions.");
  EXPECT_EQ(changed([](ORVRemedo& i) { i.SetContentType(ContentType::Baseline); }),
            "Unable to verify the signature of the baseline components.");
  EXPECT_EQ(changed([](ORVRemedo& i) {
              i.SetID({7, 99});
            }),
            "Unable to verify the remedo signature.  The original message could not be found.");
  EXPECT_EQ(changed([](ORVRemedo& i) { i.SetDigestFileName(UTF8Ref("Other.qdx")); }),
            "Digest file \"Other.qdx\" not found in site directory listing.");
}

TEST_F(ContentSignatureTest, EveryListedChecksumMustMatchInListOrder) {
  const std::string sha1 = HexDigest(DigestFile(), NID_sha1);
  const std::string sha256 = HexDigest(DigestFile(), NID_sha256);
  ListDigests({{"sha1", std::string(40, '0')}, {"sha256", std::string(64, '0')}});
  EXPECT_EQ(Check(signedItem_), "Checksum (sha1) of digest file \"Questions.qdx\" does not match.");
  ListDigests({{"sha1", sha1}, {"sha256", std::string(64, '0')}});
  EXPECT_EQ(Check(signedItem_), "Checksum (sha256) of digest file \"Questions.qdx\" does not match.");
  ListDigests({{"sha256", sha256}});
  EXPECT_EQ(Check(signedItem_), "");
}

TEST_F(ContentSignatureTest, OwnSiteItemsAreCheckedByTheirIssuersSignatureAndTextfieldsHash) {
  DatabaseObject object;
  object.ID = 5;
  object.Name.Assign(UTF8Ref("Own task"));
  object.AppendField(UTF8Ref("Relevance"), UTF8Ref("true"), 0);
  ORVRemedo item;
  item.SetActionSiteItem(true);
  item.SetIssuer(UTF8Ref("alice"));
  item.TextfieldsHashes() = ComputeTextfieldsHash(object, NID_sha256);

  FakeAuthentication authentication(directory_.Location(), masthead_);
  const auto content = PrependTextfieldsHashLine(*item.TextfieldsHashes(),
                                                 ConstData(std::string_view("Content-Type: text/plain\n\nbody")));
  authentication.signedText = MastheadTest::SignBySite(std::string(content.View()));
  const auto issuer = VerifyContentSignature(item, authentication);
  ASSERT_TRUE(issuer.has_value());
  EXPECT_EQ(issuer->ToStdString(), "alice");

  object.AppendField(UTF8Ref("Relevance"), UTF8Ref("false"), 1);
  ORVRemedo changed = item;
  changed.TextfieldsHashes() = ComputeTextfieldsHash(object, NID_sha256);
  EXPECT_THROW(VerifyContentSignature(changed, authentication), InvalidTextfieldsHash);
  EXPECT_FALSE(IsContentSignatureValid(changed, authentication));

  ORVRemedo withoutHashes = item;
  withoutHashes.TextfieldsHashes().reset();
  EXPECT_THROW(VerifyContentSignature(withoutHashes, authentication), InvalidTextfieldsHash);
  EXPECT_FALSE(IsContentSignatureValid(withoutHashes, authentication));

  authentication.signedText = std::string(content.View());
  EXPECT_FALSE(IsContentSignatureValid(item, authentication));
}

}  // namespace
