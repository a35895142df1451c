#include "Shared/Sites/Verification/TextfieldsHash.h"

#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Masthead/FileListSignaturePolicy.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"
#include "Shared/Sites/PropagationSite.h"
#include "Shared/Sites/Verification/SMIMEHashReceiver.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Store/Remedo/ORVRemedo.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"

#include <gtest/gtest.h>
#include <openssl/obj_mac.h>

#include <string>
#include <vector>

namespace {

std::string Digest(const std::string& bytes) {
  HashSet set;
  set.SetAlgorithms({NID_sha256});
  DataReceiver::ReceiveAll(set, ConstData(bytes));
  return set.Find(NID_sha256)->Value().ToHexStdString();
}

DatabaseObject Object(std::uint32_t id, const char* name, std::vector<std::pair<std::string, std::string>> fields,
                      std::vector<std::uint32_t> numbers = {}) {
  DatabaseObject object;
  object.ID = id;
  object.Name.Assign(UTF8Ref(std::string_view(name)));
  for (std::size_t i = 0; i < fields.size(); ++i)
    object.AppendField(UTF8Ref(fields[i].first), UTF8Ref(fields[i].second), i < numbers.size() ? numbers[i] : 0);
  return object;
}

std::string Hash(const DatabaseObject& object) {
  return ComputeTextfieldsHash(object, NID_sha256).transcodedFields.ToHexStdString();
}

class TextfieldsHashTest : public MastheadTest::SiteMastheadFixture {};

TEST_F(TextfieldsHashTest, FieldsAreSerializedEscapedAndSortedBeforeNameAndID) {
  const struct {
    const char* what;
    DatabaseObject object;
    std::string bytes;
  } cases[] = {
      {"one field", Object(5, "x", {{"A", "b"}}), "A\nb\n0\n\nx\n5"},
      {"signature and count are sorted but not hashed", Object(5, "x", {{"SMIME", "s"}, {"__FieldCount", "2"}}),
       "x\n5"},
      {"backslash and line feed escaped, CR kept", Object(5, "n\\\n", {{"A", "a\\b\n\r"}}),
       "A\na\\\\b\\n\r\n0\n\nn\\\\\\n\n5"},
      {"a name before the same name continued", Object(1, "x", {{"N2", "v"}, {"N", "v"}}),
       "N\nv\n0\n\nN2\nv\n0\n\nx\n1"},
      {"index digits sort as text", Object(1, "x", {{"R", "v"}, {"R", "v"}}, {9, 10}), "R\nv\n10\n\nR\nv\n9\n\nx\n1"},
  };
  for (const auto& c : cases) {
    const TextfieldsHashPair pair = ComputeTextfieldsHash(c.object, NID_sha256);
    EXPECT_EQ(pair.transcodedFields.ToHexStdString(), Digest(c.bytes)) << c.what;
    EXPECT_EQ(pair.rawXMLFields.ToHexStdString(), Digest(c.bytes)) << c.what;
  }
  EXPECT_NE(Hash(Object(1, "x", {{"R", "v"}}, {1})), Hash(Object(1, "x", {{"R", "v"}}, {2})));
}

TEST_F(TextfieldsHashTest, XMLValuedFieldsAreHashedAsStoredInTheRawVariant) {
  // The content character set is US-ASCII here, so "é" transcodes to "?".
  const DatabaseObject object = Object(3, "x", {{"ActionSettings", "caf\xC3\xA9"}, {"Other", "caf\xC3\xA9"}});
  const TextfieldsHashPair pair = ComputeTextfieldsHash(object, NID_sha256);
  EXPECT_EQ(pair.transcodedFields.ToHexStdString(), Digest("ActionSettings\ncaf?\n0\n\nOther\ncaf?\n0\n\nx\n3"));
  EXPECT_EQ(pair.rawXMLFields.ToHexStdString(), Digest("ActionSettings\ncaf\xC3\xA9\n0\n\nOther\ncaf?\n0\n\nx\n3"));
}

TEST_F(TextfieldsHashTest, HashLinesPrecedeTheBody) {
  const TextfieldsHashPair pair = ComputeTextfieldsHash(Object(5, "x", {{"A", "b"}}), NID_sha256);
  const OpenSSLHashValue fileHash = OpenSSLHashValue::FromHex(UTF8Ref(std::string(40, 'a')), NID_sha1);
  const auto text = PrependFileHashLines(pair, fileHash, ConstData(std::string_view("Content-Type: text/plain\n\nb")));
  EXPECT_EQ(std::string(text.View()), "x-orv-textfields-hash: sha256," + Digest("A\nb\n0\n\nx\n5") +
                                          "\nx-orv-file-hash: sha1," + std::string(40, 'a') +
                                          "\nContent-Type: text/plain\n\nb");
}

TEST(ParseStatedHash, ReadsNamedAndBareDigests) {
  const std::string hex64(64, 'c');
  const std::string hex40(40, 'd');
  const struct {
    std::string value;
    const char* algorithm;  // null: absent
  } cases[] = {
      {"sha256," + hex64, "sha256"},
      {" sha1 ,\t" + hex40 + " ", "sha1"},
      {hex64, "sha256"},
      {hex40, "sha1"},
      {std::string(63, 'c'), nullptr},
      {"sha256,", nullptr},
      {"sha256," + hex64 + ",x", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const OpenSSLHashValue value = ParseStatedHash(c.value);
    if (c.algorithm == nullptr) {
      EXPECT_FALSE(value.IsSet()) << c.value;
    } else {
      ASSERT_TRUE(value.IsSet()) << c.value;
      EXPECT_EQ(value.AlgorithmName().ToStdString(), c.algorithm) << c.value;
    }
  }
  EXPECT_THROW(ParseStatedHash("md4," + hex40), OpenSSLBadHashValueAlgorithm);
}

class SignedContentTest : public MastheadTest::SiteMastheadFixture {
protected:
  void SetUp() override {
    SiteMastheadFixture::SetUp();
    object_ = Object(5, "x", {{"ActionSettings", "caf\xC3\xA9"}, {"A", "b"}});
    pair_ = ComputeTextfieldsHash(object_, NID_sha256);
  }

  static AutoUString<IANANamedTextEncoding> Labelled(const std::string& text) {
    return AutoUString<IANANamedTextEncoding>(UStringRef<IANANamedTextEncoding>(text), DeploymentTextEncoding());
  }

  // The body with the given hash line, signed by the site key.
  static AutoUString<IANANamedTextEncoding> SignedWithLine(const std::string& line) {
    return Labelled(MastheadTest::SignBySite(line + "Content-Type: text/plain\n\nbody"));
  }

  // Empty when verified, else the class of the refusal.
  std::string Verify(const AutoUString<IANANamedTextEncoding>& text, const PropagationSite& site,
                     bool isAction = false) {
    PKCS7Verification verification;
    try {
      VerifyTextfieldsHash(text, pair_, site, masthead_, isAction, verification);
      return "";
    } catch (const InvalidTextfieldsHash&) {
      return "textfields";
    } catch (const NoAuthorizedSignature&) {
      return "signature";
    }
  }

  DatabaseObject object_;
  TextfieldsHashPair pair_;
};

TEST_F(SignedContentTest, EitherComputedDigestVerifiesInEveryStatedForm) {
  const std::string line = "x-orv-textfields-hash: ";
  const PropagationSite master = PropagationSite::MasterActionSite();
  const auto signedText =
      PrependTextfieldsHashLine(pair_, ConstData(std::string_view("Content-Type: text/plain\n\nb")));
  EXPECT_EQ(Verify(Labelled(MastheadTest::SignBySite(std::string(signedText.View()))), master), "");
  EXPECT_EQ(Verify(SignedWithLine(line + "sha256," + pair_.rawXMLFields.ToHexStdString() + "\n"), master), "");
  EXPECT_EQ(Verify(SignedWithLine(line + pair_.transcodedFields.ToHexStdString() + "\n"), master), "");
  EXPECT_EQ(Verify(SignedWithLine(line + pair_.transcodedFields.ToHexStdString().substr(1) + "\n"), master),
            "textfields");
  EXPECT_EQ(Verify(SignedWithLine(line + "sha1," + std::string(40, '0') + "\n"), master), "textfields");
  EXPECT_EQ(Verify(SignedWithLine(""), master), "textfields");
}

TEST_F(SignedContentTest, TheSitePolicyDecidesWhoMaySign) {
  const std::string line = "x-orv-textfields-hash: sha256," + pair_.transcodedFields.ToHexStdString() + "\n";
  const auto bySite = SignedWithLine(line);
  // Unsigned content fails on its signature before any hash is compared.
  EXPECT_EQ(Verify(Labelled(line + "Content-Type: text/plain\n\nbody"), PropagationSite::MasterActionSite()),
            "signature");
  // Custom sites hold no actions; mailbox content is never verified, so it has no stated hash.
  EXPECT_EQ(Verify(bySite, PropagationSite::CustomSite(CustomSiteName(UTF8Ref("alpha"))), true), "signature");
  EXPECT_EQ(Verify(bySite, PropagationSite::MailboxSite(12)), "textfields");

  // An operator site takes the site key, or its own operator's certificate.
  masthead_.AddOperator({4, "Operator", "Operator", "alice", true, true, true});
  masthead_.AddOperator({5, "Other", "Operator", "bob", true, true, true});
  const AutoX509 operatorCertificate = TestPKI::LoadCertificate("operator");  // serial 4
  const AutoEVPKey key = TestPKI::LoadKey("operator");
  const AutoX509 site = TestPKI::LoadCertificate("site");
  const AutoX509 registrar = TestPKI::LoadCertificate("registrar");
  AutoX509Stack further;
  further.Push(site.get());
  further.Push(registrar.get());
  const auto byOperator =
      Labelled(MakeSignedMessage(ConstData(line + "Content-Type: text/plain\n\nbody"),
                                 MessageSigner{operatorCertificate.get(), {NID_sha256}}, key.get(), further.Get()));
  EXPECT_EQ(Verify(bySite, PropagationSite::OperatorSite(UTF8Ref("alice"))), "");
  EXPECT_EQ(Verify(byOperator, PropagationSite::OperatorSite(UTF8Ref("alice"))), "");
  EXPECT_EQ(Verify(byOperator, PropagationSite::OperatorSite(UTF8Ref("bob"))), "signature");
  EXPECT_THROW(Verify(byOperator, PropagationSite::OperatorSite(UTF8Ref("carol"))), BadOperatorIndex);
}

TEST_F(SignedContentTest, FailuresAreLoggedWithoutTheSignedText) {
  auto* writer = new RecordingLogWriter({"critical"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  const auto missing = SignedWithLine("");
  EXPECT_EQ(Verify(missing, PropagationSite::MasterActionSite()), "textfields");
  const auto wrong = SignedWithLine("x-orv-textfields-hash: sha256," + std::string(64, '0') + "\n");
  EXPECT_EQ(Verify(wrong, PropagationSite::MasterActionSite()), "textfields");
  const std::vector<std::string> lines = writer->Formatted();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "Missing textfield hash.");
  EXPECT_EQ(lines[3], "sha256," + std::string(64, '0'));
  EXPECT_EQ(lines[4], "sha256," + pair_.transcodedFields.ToHexStdString());
  EXPECT_EQ(lines[5], "sha256," + pair_.rawXMLFields.ToHexStdString());
  for (const std::string& logged : lines) EXPECT_EQ(logged.find("body"), std::string::npos) << logged;
}

TEST_F(SignedContentTest, FileHashIsCheckedAfterTheTextfieldsHashAndTheRestIsForwarded) {
  const OpenSSLHashValue fileHash = OpenSSLHashValue::FromHex(UTF8Ref(std::string(64, 'e')), NID_sha256);
  const auto check = [&](const std::string& lines, const OpenSSLHashValue& expected, std::string* content) {
    std::string forwarded;
    StringReceiver sink(forwarded);
    LineFlattener flattener(ConstData(std::string_view("\n")), sink);
    PKCS7Verification verification;
    try {
      VerifyTextfieldsAndFileHash(SignedWithLine(lines), {"x-orv-textfields-hash"}, pair_, {"x-orv-file-hash"},
                                  expected, PropagationSite::MasterActionSite(), masthead_, false, verification,
                                  flattener);
    } catch (const InvalidFileHash&) {
      return std::string("file");
    } catch (const InvalidTextfieldsHash&) {
      return std::string("textfields");
    }
    if (content != nullptr) *content = forwarded;
    return std::string();
  };
  const std::string textfields = "x-orv-textfields-hash: sha256," + pair_.transcodedFields.ToHexStdString() + "\n";
  const std::string file = "x-orv-file-hash: sha256," + std::string(64, 'e') + "\n";
  std::string content;
  EXPECT_EQ(check(textfields + file, fileHash, &content), "");
  EXPECT_EQ(content, "content-type: text/plain\n\nbody");
  EXPECT_EQ(check(file + textfields, fileHash, nullptr), "");
  EXPECT_EQ(check(textfields, fileHash, nullptr), "file");
  EXPECT_EQ(check(textfields + file, OpenSSLHashValue::FromHex(UTF8Ref(std::string(64, 'f')), NID_sha256), nullptr),
            "file");
  EXPECT_EQ(check(file, fileHash, nullptr), "textfields");
}

}  // namespace
