#include "Shared/Server/SignedData/SignedDataVerifier.h"

#include "Shared/Portable/Codecs/Base64Encoder.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"
#include "Shared/Server/SignedData/SecureDataAuthorizationPolicy.h"
#include "Shared/Sites/MastheadLoader.h"
#include "tests/Shared/Server/SignedData/SiteSignedFieldsFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::string Digest(const std::string& bytes) {
  return HashData(ConstData(bytes), SHA256DigestMethod()).ToHexStdString();
}

// Rows signed with the test site's key (a chain of 3 under the masthead's
// root), or with a certificate the site issued (a chain of 4).
class SignedDataVerifierTest : public SiteSignedFieldsFixture {
protected:
  SignedDataVerifier Verifier(const std::string& stored, bool verify = true) const {
    return SignedDataVerifier(*loader_, verify, UTF8Ref(stored), "USERINFO", "12", {"id", "userID", "username"});
  }
  // The class name of the failure that refused the signer, or "accepted".
  std::string Refusal(const std::string& stored) const {
    try {
      Verifier(stored);
      return "accepted";
    } catch (const NoAuthorizedSignature& refusal) {
      if (refusal.Cause() == nullptr) return "no cause";
      try {
        refusal.Cause()->Rethrow();
      } catch (const SecurityDataSignatureHasUnexpectedSigner&) {
        return "unexpected signer";
      } catch (const SecurityDataSignatureHasUnexpectedChainDepth&) {
        return "unexpected depth";
      } catch (...) {
        return "other";
      }
    }
    return "other";
  }

};

}  // namespace

TEST_F(SignedDataVerifierTest, DigestsOfTextsAndTimes) {
  // The empty text is four zero bytes of length.
  EXPECT_EQ(SerializeSizedText(""), std::string(4, '\0'));
  EXPECT_EQ(Verifier("", false).AddTextField("", 1).ComputedDigests().at(1),
            "df3f619804a92fdb4057192dc43dd748ea778adc52bc498ce80524c014b81119");
  EXPECT_EQ(SerializeSizedText("ab"), std::string("\x02\0\0\0ab", 6));

  const DateTime utc(1'700'000'000'000'000, TimeZone(0));
  const DateTime shifted(1'700'000'000'000'000, TimeZone(3600));
  EXPECT_EQ(SerializeDateTime(utc).size(), 12u);
  auto dated = Verifier("", false);
  dated.AddDateTimeField(utc, 1).AddDateTimeField(shifted, 2);
  EXPECT_NE(dated.ComputedDigests().at(1), dated.ComputedDigests().at(2));

  // A field added twice keeps its last digest.
  dated.AddTextField("x", 1);
  EXPECT_EQ(dated.ComputedDigests().at(1), Digest(SerializeSizedText("x")));
}

TEST_F(SignedDataVerifierTest, StoredSignatureIsReadAndFieldsCompared) {
  const std::string alice = Digest(SerializeSizedText("alice"));
  const std::string id = Digest(SerializeSizedText("12"));
  const std::string stored = SignedFields({{0, id}, {2, alice}, {40, Digest("unknown field")}});
  EXPECT_EQ(Verifier(stored).SignedDigests(),
            (SignedFieldMap{{0, id}, {2, alice}, {40, Digest("unknown field")}}));

  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::uint32_t>> fields;
    const char* failure;  // empty when the row verifies
  };
  const Case cases[] = {
      {"every field as signed", {{"12", 0}, {"alice", 2}}, ""},
      {"signed fields not read are not checked", {{"alice", 2}}, ""},
      {"a changed field", {{"12", 0}, {"mallory", 2}}, "username"},
      {"the first differing field is reported", {{"13", 0}, {"mallory", 2}}, "id"},
      {"a field missing from the signed list", {{"alice", 2}, {"x", 1}}, "userID"},
      {"a field beyond the attribute table", {{"alice", 2}, {"x", 7}}, "unknown"},
  };
  for (const Case& c : cases) {
    SignedDataVerifier verifier = Verifier(stored);
    for (const auto& [text, field] : c.fields) verifier.AddTextField(UTF8Ref(text), field);
    if (*c.failure == '\0') {
      EXPECT_NO_THROW(verifier.Verify()) << c.name;
      continue;
    }
    try {
      verifier.Verify();
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const SignedDataVerificationFailure& failure) {
      EXPECT_EQ(std::string(failure.what()),
                std::string("SignedDataVerificationFailure in data type 'USERINFO' object '12' attribute '") +
                    c.failure + "'")
          << c.name;
    }
  }
}

TEST_F(SignedDataVerifierTest, OnlyTheMastheadChainSignsRows) {
  // The server signing certificate, one level below the site, is accepted;
  // any other certificate at that depth is not.
  const AutoX509 serverSigning = MastheadTest::IssueBySite(40, [](X509* certificate) {
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("ServerSigningCertificate test"), -1, -1, 0);
  });
  const AutoEVPKey operatorKey = TestPKI::LoadKey("operator");
  const AutoX509 operatorCertificate = TestPKI::LoadCertificate("operator");
  EXPECT_EQ(Refusal(SignedFields({})), "accepted");
  EXPECT_EQ(Refusal(SignedFields({}, serverSigning.get(), operatorKey.get())), "accepted");
  EXPECT_EQ(Refusal(SignedFields({}, operatorCertificate.get(), operatorKey.get())), "unexpected signer");

  // A chain of 2: the registrar signing under the root.
  const AutoX509 registrar = TestPKI::LoadCertificate("registrar");
  const AutoEVPKey registrarKey = TestPKI::LoadKey("registrar");
  EXPECT_EQ(Refusal(SignedFields({}, registrar.get(), registrarKey.get())), "unexpected depth");

  // A column that is no signed message, or whose content was changed.
  EXPECT_THROW(Verifier("Content-Type: text/plain\r\n\r\nAAAAAA=="), NotASignedMessage);
  const SignedFieldMap fields{{2, Digest(SerializeSizedText("alice"))}};
  std::string forged = SignedFields(fields);
  const std::size_t content = forged.find(FieldListBase64(fields));
  ASSERT_NE(content, std::string::npos);
  forged[content + 20] = forged[content + 20] == 'A' ? 'B' : 'A';
  EXPECT_THROW(Verifier(forged), NoAuthorizedSignature);
}

TEST_F(SignedDataVerifierTest, VerificationSwitchedOff) {
  // Nothing is judged: an empty column, a signer the masthead does not know,
  // and fields that differ all pass.
  EXPECT_TRUE(Verifier("", false).SignedDigests().empty());
  EXPECT_NO_THROW(Verifier("", false).AddTextField("mallory", 2).Verify());
  const AutoX509 registrar = TestPKI::LoadCertificate("registrar");
  const AutoEVPKey registrarKey = TestPKI::LoadKey("registrar");
  const std::string stored = SignedFields({{2, Digest(SerializeSizedText("alice"))}}, registrar.get(), registrarKey.get());
  SignedDataVerifier verifier = Verifier(stored, false);
  EXPECT_EQ(verifier.SignedDigests().size(), 1u);
  EXPECT_NO_THROW(verifier.AddTextField("mallory", 2).Verify());
  // With verification on an empty column is no signed message.
  EXPECT_THROW(Verifier(""), NoAuthorizedSignature);
}

TEST_F(SignedDataVerifierTest, FieldListForm) {
  std::string bytes;
  StringReceiver receiver(bytes);
  receiver.Start();
  WriteSignedFieldList(receiver, {{3, std::string(64, 'a')}, {1, std::string(64, 'b')}});
  receiver.End();
  // Count, then number, length and digest, ascending by number.
  EXPECT_EQ(bytes.substr(0, 12), std::string("\x02\0\0\0\x01\0\0\0\x40\0\0\0", 12));
  EXPECT_EQ(bytes.size(), 4u + 2 * (8 + 64));

  SignedFieldMap fields{{9, "old"}};
  ConstDataReader whole{ConstData(bytes)};
  ReadSignedFieldList(whole, fields);
  EXPECT_EQ(fields, (SignedFieldMap{{1, std::string(64, 'b')}, {3, std::string(64, 'a')}}));

  // A repeated number keeps its last digest.
  static constexpr char kRepeated[] = "\x02\0\0\0\x05\0\0\0\x01\0\0\0x\x05\0\0\0\x01\0\0\0y";
  const std::string repeated(kRepeated, sizeof kRepeated - 1);
  ConstDataReader twice{ConstData(repeated)};
  ReadSignedFieldList(twice, fields);
  EXPECT_EQ(fields, (SignedFieldMap{{5, "y"}}));

  // A list cut short, or a count larger than the entries sent.
  for (const std::string& shortened : {bytes.substr(0, bytes.size() - 1), std::string("\xFF\xFF\xFF\xFF", 4)}) {
    ConstDataReader reader{ConstData(shortened)};
    EXPECT_THROW(ReadSignedFieldList(reader, fields), NoMoreData);
  }
}
