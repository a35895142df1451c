#include "Shared/Portable/Zendrel/OpenSSL/SignedMessageMaker.h"

#include "Shared/Portable/Codecs/Base64Decoder.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"
#include "Shared/Portable/Zendrel/OpenSSL/CheckSignatureSplitterFactory.h"
#include "Shared/Portable/Zendrel/OpenSSL/MultipartSignedSplitter.h"
#include "Shared/Portable/Zendrel/OpenSSL/MultipleSignatures.h"
#include "Shared/Portable/Zendrel/OpenSSL/ObjectRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/SMIMESignedMessage.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/SigningTestSupport.h"
#include "tests/Shared/Portable/MIME/MessageRecorder.h"
#include "tests/Support/TestProcesses.h"

#include <gtest/gtest.h>

#include <openssl/asn1.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <fstream>
#include <regex>
#include <string>
#include <string_view>

namespace {

using SigningTest::BothDigests;
using SigningTest::ReadSignedMessage;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

std::string Openssl() { return "/usr/bin/openssl"; }

class SignedMessageTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override { policy_.AddTrustedCertificate(signer_.root.get()); }

  std::string Sign(std::string_view text, std::set<int> digests, bool leaveOutCertificates = false) {
    const AutoX509Stack intermediates = signer_.Intermediates();
    return MakeSignedMessage(ConstData(text), signer_.With(std::move(digests)), signer_.key.get(), intermediates.Get(),
                             std::nullopt, leaveOutCertificates);
  }

  // The signature part's PKCS#7, from its base64 lines.
  static AutoPKCS7 SignatureOf(const std::string& message) {
    const std::string_view marker = "filename=\"smime.p7s\"\r\n\r\n";
    const std::size_t start = message.find(marker) + marker.size();
    const std::size_t end = message.rfind("\r\n--");
    std::string base64 = message.substr(start, end - start);
    std::erase(base64, '\n');
    const std::vector<std::uint8_t> der = Base64DecodeBytes(UTF8Ref(base64));
    const unsigned char* cursor = der.data();
    return AutoPKCS7(d2i_PKCS7(nullptr, &cursor, static_cast<long>(der.size())));
  }

  SigningTest::Signer signer_;
  SigningTest::ChainOnlyPolicy policy_;
  PKCS7Verification verification_;
};

TEST_F(SignedMessageTest, WritesTheSignedDocumentFormByteForByte) {
  const std::string message = Sign("a\nb", BothDigests);
  std::smatch found;
  ASSERT_TRUE(std::regex_search(message, found, std::regex("boundary=\"(----[0-9A-F]{32})\"")));
  const std::string boundary = found[1];
  const std::string head =
      "MIME-Version: 1.0\r\n"
      "Content-Type: multipart/signed; protocol=\"application/x-pkcs7-signature\"; micalg=\"SHA1,SHA256\"; boundary=\"" +
      boundary +
      "\"\r\n"
      "\r\n"
      "This is an S/MIME signed message\r\n"
      "\r\n--" +
      boundary + "\r\na\r\nb\r\n--" + boundary +
      "\r\n"
      "Content-Type: application/x-pkcs7-signature; name=\"smime.p7s\"\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "Content-Disposition: attachment; filename=\"smime.p7s\"\r\n"
      "\r\n";
  ASSERT_EQ(message.substr(0, head.size()), head);
  const std::string tail = "\r\n--" + boundary + "--\r\n";
  ASSERT_EQ(message.substr(message.size() - tail.size()), tail);
  const std::string base64 = message.substr(head.size(), message.size() - head.size() - tail.size());
  EXPECT_TRUE(std::regex_match(base64, std::regex("([A-Za-z0-9+/]{64}\n)*[A-Za-z0-9+/=]{1,64}\n")));
  EXPECT_EQ(base64.find('\r'), std::string::npos);

  // A fresh boundary for each message.
  EXPECT_EQ(Sign("a\nb", BothDigests).find(boundary), std::string::npos);

  const AutoPKCS7 signature = SignatureOf(message);
  ASSERT_TRUE(signature);
  PKCS7SignerInfoStack* signers = PKCS7SignerInfos(signature.get());
  ASSERT_EQ(SignerInfoCount(signers), 2);
  EXPECT_EQ(SignerInfoDigestNID(SignerInfoAt(signers, 0)), HashAlgorithms::SHA1);
  EXPECT_EQ(SignerInfoDigestNID(SignerInfoAt(signers, 1)), HashAlgorithms::SHA256);
  EXPECT_EQ(sk_X509_num(PKCS7Certificates(signature.get())), 3);
}

TEST_F(SignedMessageTest, OneDigestOrNoCertificatesChangeOnlyWhatTheyName) {
  const std::string sha256 = Sign("text", {HashAlgorithms::SHA256});
  EXPECT_NE(sha256.find("micalg=\"SHA256\";"), std::string::npos);
  const AutoPKCS7 single = SignatureOf(sha256);
  ASSERT_EQ(SignerInfoCount(PKCS7SignerInfos(single.get())), 1);
  EXPECT_EQ(PKCS7_get_signed_attribute(SignerInfoAt(PKCS7SignerInfos(single.get()), 0), MultipleSignaturesNID()),
            nullptr);

  const AutoPKCS7 bare = SignatureOf(Sign("text", BothDigests, true));
  EXPECT_EQ(PKCS7Certificates(bare.get()), nullptr);

  const std::string sha512 = Sign("text", {HashAlgorithms::SHA512});
  EXPECT_NE(sha512.find("micalg=\"\";"), std::string::npos);

  const AutoX509 empty(X509_new());
  EXPECT_THROW(MakeSignedMessage(ConstData(std::string_view("text")), MessageSigner{empty.get(), BothDigests},
                                 signer_.key.get()),
               SigningCertificateWithoutPublicKey);
}

TEST_F(SignedMessageTest, ReadsBackWhatItWrote) {
  const std::string message = Sign("Name: value\n\nline one\nline two", BothDigests);
  EXPECT_EQ(ReadSignedMessage(message, verification_), "Name: value\n\nline one\nline two");
  EXPECT_EQ(verification_.VerifiedSigners().size(), 2u);
  verification_.ApplyPolicy(policy_);
  EXPECT_NO_THROW(verification_.Check());

  // The same message with LF breaks throughout still verifies: the digest
  // covers the CR LF form.
  std::string lf = message;
  for (std::size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
  PKCS7Verification again;
  std::string content;
  StringReceiver bytes(content);
  LineFlattener lines(ConstData(std::string_view("\n")), bytes);
  EXPECT_NO_THROW(VerifySignedText(ConstData(lf), lines, again, policy_));
  EXPECT_EQ(content, "Name: value\n\nline one\nline two");
}

TEST_F(SignedMessageTest, UnsignedMessagesAreRefusedAsUnverified) {
  for (const std::string& message : {std::string("Content-Type: text/plain\n\nhello\n"), std::string("hello\n")}) {
    EXPECT_THROW(ReadSignedMessage(message, verification_), NotASignedMessage) << message;
    try {
      ReadSignedMessage(message, verification_);
    } catch (const NoAuthorizedSignature& refusal) {
      EXPECT_STREQ(refusal.what(), "class NotASignedMessage");
    }
  }
  std::string content;
  StringReceiver bytes(content);
  LineFlattener lines(ConstData(std::string_view("\n")), bytes);
  EXPECT_THROW(VerifySignedText(ConstData(std::string_view("hello\n")), lines, verification_, policy_),
               NoVerifiedSignature);
}

TEST_F(SignedMessageTest, OpensslSignaturesVerifyAndOursVerifyWithOpenssl) {
  const TemporaryDirectory directory;
  ASSERT_TRUE(directory.Made());
  const std::string log = directory.Join("openssl.log");
  WriteFile(directory.Join("content.txt"), "Name: value\n\nsigned by the command line\n");
  WriteFile(directory.Join("intermediates.pem"),
            TestPKI::ReadFile(TestPKI::CertificatePath("site")) + TestPKI::ReadFile(TestPKI::CertificatePath("registrar")));
  TestProcesses::Run({Openssl(), "smime", "-sign", "-in", directory.Join("content.txt"), "-signer",
                      TestPKI::CertificatePath("operator"), "-inkey", TestPKI::KeyPath("operator"), "-certfile",
                      directory.Join("intermediates.pem"), "-out", directory.Join("theirs.txt")},
                     "/dev/null", log);
  const std::string theirs = TestPKI::ReadFile(directory.Join("theirs.txt"));
  EXPECT_EQ(ReadSignedMessage(theirs, verification_), "Name: value\n\nsigned by the command line\n");
  ASSERT_EQ(verification_.VerifiedSigners().size(), 1u);
  verification_.ApplyPolicy(policy_);
  EXPECT_NO_THROW(verification_.Check());

  WriteFile(directory.Join("ours.txt"), Sign("Name: value\n\nsigned by us\n", BothDigests));
  TestProcesses::Run({Openssl(), "cms", "-verify", "-in", directory.Join("ours.txt"), "-CAfile",
                      TestPKI::CertificatePath("root"), "-out", directory.Join("verified.txt")},
                     "/dev/null", log);
  EXPECT_EQ(TestPKI::ReadFile(directory.Join("verified.txt")), "Name: value\r\n\r\nsigned by us\r\n");

  // A changed byte fails there too.
  std::string changed = TestPKI::ReadFile(directory.Join("ours.txt"));
  changed[changed.find("signed by us")] = 'S';
  WriteFile(directory.Join("changed.txt"), changed);
  EXPECT_THROW(TestProcesses::Run({Openssl(), "cms", "-verify", "-in", directory.Join("changed.txt"), "-CAfile",
                                   TestPKI::CertificatePath("root"), "-out", directory.Join("none.txt")},
                                  "/dev/null", log),
               std::runtime_error);
}

// Records what the splitter hands out.
class PartRecorder : public MultipartSignedReceiver {
public:
  LineReceiver& Content(std::set<int> micalg) override {
    micalg_ = std::move(micalg);
    contentLines_.Init(ConstData(std::string_view("\n")), contentBytes_);
    return contentLines_;
  }
  LineReceiver& Signature() override {
    ++signatures_;
    signatureLines_.Init(ConstData(std::string_view("|")), signatureBytes_);
    return signatureLines_;
  }

  std::set<int> micalg_;
  std::string content_;
  std::string signature_;
  int signatures_ = 0;

private:
  StringReceiver contentBytes_{content_};
  LineFlattener contentLines_;
  StringReceiver signatureBytes_{signature_};
  LineFlattener signatureLines_;
};

void Split(const std::string& message, MultipartSignedReceiver& receiver) {
  MultipartSignedSplitter splitter;
  splitter.SetTarget(receiver);
  MessageMaker messageMaker(splitter);
  LineMaker lines(messageMaker);
  lines.Start();
  lines.Receive(ConstData(message));
  lines.End();
}

TEST_F(SignedMessageTest, SplitterSeparatesThePartsWithoutVerifying) {
  const std::string message =
      "Content-Type: multipart/signed; micalg=\"sha-256\"; boundary=\"B\"\n\n"
      "preamble\n--B\nName: value\n\nbody\n--B\ngarbage\n--B\nthird\n--B--\nepilogue\n";
  PartRecorder recorder;
  Split(message, recorder);
  EXPECT_EQ(recorder.content_, "Name: value\n\nbody");
  EXPECT_EQ(recorder.micalg_, std::set<int>{HashAlgorithms::SHA256});
  EXPECT_EQ(recorder.signatures_, 2);
  EXPECT_EQ(recorder.signature_, "third");

  std::string content;
  StringReceiver bytes(content);
  LineFlattener lines(ConstData(std::string_view("\n")), bytes);
  MultipartSignedSignatureIgnorer ignorer(lines);
  Split(Sign("Version: 7\n\nsigned", BothDigests), ignorer);
  EXPECT_EQ(content, "Version: 7\n\nsigned");

  PartRecorder unused;
  EXPECT_THROW(Split("Content-Type: text/plain\n\nhello\n", unused), NotASignedMessage);
}

TEST_F(SignedMessageTest, NestedSignedPartParsesItsContentAndFillsItsOwnVerification) {
  const std::string message = Sign("Name: value\n\nnested", BothDigests);
  const std::size_t bodyStart = message.find("\r\n\r\n") + 4;
  ContentTypeReceiver contentType;
  StructuredFieldMaker fields(contentType);
  const std::string_view typePrefix = "Content-Type: ";
  const std::size_t typeStart = message.find(typePrefix) + typePrefix.size();
  DataReceiver::ReceiveAll(fields, ConstData(message.substr(typeStart, message.find("\r\n", typeStart) - typeStart)));

  CheckSignatureSplitterFactory factory;
  MessageRecorder content;
  LineReceiver& splitter = factory.MakeSplitter(content, contentType);
  LineMaker lines(splitter);
  lines.Start();
  lines.Receive(ConstData(std::string_view(message).substr(bodyStart)));
  lines.End();
  EXPECT_NE(content.log.find("<name>{value}!"), std::string::npos) << content.log;

  CheckSignatureSplitterFactory::SignedPart* part = factory.Newest();
  ASSERT_NE(part, nullptr);
  part->verification.VerifyDigests(part->digests);
  part->verification.ApplyPolicy(policy_);
  EXPECT_NO_THROW(part->verification.Check());
  factory.ReleaseSplitter(splitter);
  EXPECT_EQ(factory.Newest(), nullptr);
}

TEST_F(SignedMessageTest, ActionAuthorizationFollowsTheAttribute) {
  const AutoPKCS7 signature = SignatureOf(Sign("text", {HashAlgorithms::SHA256}));
  PKCS7_SIGNER_INFO* signer = SignerInfoAt(PKCS7SignerInfos(signature.get()), 0);
  EXPECT_NO_THROW(CheckActionAuthorized(signer, false));
  EXPECT_THROW(CheckActionAuthorized(signer, true), ActionAuthorizationDenied);
  EXPECT_THROW(IsActionAuthorized(nullptr, true), GetORVActionAuthorizationFailed);

  ASSERT_EQ(PKCS7_add_signed_attribute(signer, ActionAuthorizedNID(), V_ASN1_BOOLEAN, nullptr), 1);
  EXPECT_FALSE(IsActionAuthorized(signer, true));
  EXPECT_THROW(CheckActionAuthorized(signer, false), ActionAuthorizationDenied);
}

}  // namespace
