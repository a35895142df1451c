#include "Shared/Sites/ClientReportSignature.h"

#include "Shared/Portable/FileLists/STDFileList.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"
#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/SigningTestSupport.h"

#include <gtest/gtest.h>

#include <openssl/obj_mac.h>
#include <openssl/x509.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Restores the deployment's signature digests after a test changed them.
class SignatureAlgorithmsScope {
public:
  explicit SignatureAlgorithmsScope(std::vector<std::string> names) {
    HashAlgorithmSettings::Instance().Set({"sha256", "sha1"}, std::move(names));
  }
  ~SignatureAlgorithmsScope() { HashAlgorithmSettings::Instance().Set({"sha256", "sha1"}, {"sha256", "sha1"}); }
};

// A report signed by one of the test PKI's client certificates, with the
// client CA as a further certificate.
std::string SignedReport(X509* certificate, EVP_PKEY* key) {
  const AutoX509 clientCA = TestPKI::LoadCertificate("clientca");
  AutoX509Stack further;
  further.Push(clientCA.get());
  return MakeSignedMessage(ConstData(std::string_view("Computer report\n")),
                           MessageSigner{certificate, {NID_sha256}}, key, further.Get());
}

std::string SignedReport(const std::string& member) {
  const AutoX509 certificate = TestPKI::LoadCertificate(member);
  const AutoEVPKey key = TestPKI::LoadKey(member);
  return SignedReport(certificate.get(), key.get());
}

class ClientReportSignatureTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  // The masthead's top certificates, then the client CA and its issuer, as
  // the server gathers them.
  static AutoX509Stack Trusted(const std::vector<std::string>& members = {"root", "registrar", "site", "clientca",
                                                                          "site"}) {
    AutoX509Stack trusted;
    for (const std::string& member : members) trusted.Push(TestPKI::LoadCertificate(member).get());
    return trusted;
  }

  // "" when the message is accepted, else the refusal's text.
  static std::string Check(const std::string& report, std::uint32_t claimed, const char* level,
                           const ComputerIDSet& withCertificates = {}, const ComputerIDSet& revoked = {},
                           const AutoX509Stack& trusted = Trusted()) {
    PKCS7Verification verification;
    if (!report.empty()) SigningTest::ReadSignedMessage(report, verification);
    try {
      CheckClientReportSignature(verification, claimed, withCertificates, revoked, trusted, UTF8Ref(std::string_view(level)));
      return "";
    } catch (const ExceptionPL& refusal) {
      return std::string(refusal.GetMessage().View());
    }
  }
};

TEST_F(ClientReportSignatureTest, UnsignedReportsPassOnlyWhileOlderClientsAreSupported) {
  const struct {
    const char* level;
    bool hasCertificate;
    bool sha1Allowed;
    const char* expected;
  } cases[] = {
      {"8.2", false, true, ""},
      {"8.2.9", false, true, ""},
      {"9.0", false, true, "Client report has no verified signer. Discarding message from computer 12"},
      {"9", false, true, "Client report has no verified signer. Discarding message from computer 12"},
      {"10.0", false, true, "Client report has no verified signer. Discarding message from computer 12"},
      {"", false, true, "Client report has no verified signer. Discarding message from computer 12"},
      {"8.2", true, true, "Client report has no verified signer. Discarding message from computer 12"},
      {"8.2", false, false, "Client report has no verified signer. Discarding message from computer 12"},
  };
  for (const auto& c : cases) {
    const SignatureAlgorithmsScope digests(c.sha1Allowed ? std::vector<std::string>{"sha256", "sha1"}
                                                         : std::vector<std::string>{"sha256"});
    EXPECT_EQ(Check("", 12, c.level, c.hasCertificate ? ComputerIDSet{12} : ComputerIDSet{5}), c.expected)
        << c.level << " " << c.hasCertificate << " " << c.sha1Allowed;
  }
}

TEST_F(ClientReportSignatureTest, SignedReportsMustChainNameTheComputerAndNotBeRevoked) {
  const std::string report12 = SignedReport("client12");
  const struct {
    std::string report;
    std::uint32_t claimed;
    ComputerIDSet revoked;
    const char* expected;
  } cases[] = {
      {report12, 12, {}, ""},
      {report12, 12, {4, 13}, ""},
      {report12, 13, {}, "Client report signing certificate computer ID didn't match computer ID of report. "
                         "Discarding message from computer 13"},
      {report12, 12, {12}, "Client certificate revoked. Discarding message from computer 12"},
      {SignedReport("client-noid"), 12, {},
       "Client report signing certificate computer ID didn't match computer ID of report. "
       "Discarding message from computer 12"},
      // An expired client certificate still signs.
      {SignedReport("client13-expired"), 13, {}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Check(c.report, c.claimed, "9.0", {12, 13}, c.revoked), c.expected) << c.claimed;
}

TEST_F(ClientReportSignatureTest, TheSignerMustChainToTheTrustedCertificates) {
  // Without the client CA's issuer the chain cannot be built.
  EXPECT_EQ(Check(SignedReport("client12"), 12, "9.0", {12}, {}, Trusted({"root", "registrar"})),
            "Client report not validly signed (error 20). Discarding message from computer 12");
  // The client certificate again under the client CA's name, but signed by
  // another key: the names alone do not make it the client CA's.
  const AutoX509 genuine = TestPKI::LoadCertificate("client12");
  const AutoEVPKey key = TestPKI::LoadKey("client12");
  AutoX509 forged(X509_dup(genuine.get()));
  X509_sign(forged.get(), TestPKI::LoadKey("client-noid").get(), EVP_sha256());
  EXPECT_EQ(Check(SignedReport(forged.get(), key.get()), 12, "9.0", {12}),
            "Client report not validly signed (error 7). Discarding message from computer 12");
}

TEST_F(ClientReportSignatureTest, EveryToleranceIsLogged) {
  auto* writer = new RecordingLogWriter({"critical"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  EXPECT_EQ(Check("", 12, "8.2"), "");
  EXPECT_EQ(Check(SignedReport("client13-expired"), 13, "9.0", {13}), "");
  const std::vector<std::string> lines = writer->Formatted();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "Accepting the message of computer 12 without checking its signature: the computer has no certificate "
            "and the masthead supports clients from version 8.2");
  EXPECT_EQ(lines[1], "Client report signature accepts a certificate that has expired: \"Test Expired Client\"");
}

TEST(IsLowerVersion, ComparesNumberByNumber) {
  const struct {
    const char* version;
    const char* than;
    bool lower;
  } cases[] = {{"8.2", "9.0", true},   {"9.0", "9.0", false}, {"9", "9.0", false},    {"8.99", "9.0", true},
               {"10.0", "9.0", false}, {"9.0.1", "9.0", false}, {"8.2.1", "8.10", true}, {"", "9.0", false},
               {"x.1", "9.0", false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsLowerVersion(UTF8Ref(std::string_view(c.version)), UTF8Ref(std::string_view(c.than))), c.lower) << c.version << " " << c.than;
}

class RevokedComputersCRLTest : public MastheadTest::Fixture {
protected:
  void SetUp() override {
    MastheadTest::Fixture::SetUp();
    const std::string text = MastheadTest::SignBySite(
        MastheadTest::MastheadEntity(MastheadTest::SiteHeaders, {"Content-Type: text/plain\n\nName"}));
    std::ofstream(directory_.Join("ActionSite.aqdm"), std::ios::binary) << text;
    ::mkdir(directory_.Join("site").c_str(), 0700);
  }

  void PlaceList(const std::string& member) {
    std::ofstream(directory_.Join("site/ComputersRevoked.crl"), std::ios::binary)
        << TestPKI::ReadFile(TestPKI::Path(member));
  }
  static STDFileList ListNaming(const char* name) {
    STDFileList list(false);
    FileListEntry entry;
    entry.name = CopiedUString<UTF8>(AutoUString<UTF8>(UTF8Ref(std::string_view(name))));
    entry.fileName = FileName(UTF8Ref(std::string_view(name)));
    entry.type = CopiedUString<UTF8>(AutoUString<UTF8>(UTF8Ref("FILE")));
    list.ReceiveEntry(entry);
    return list;
  }
  void Load(const STDFileList& list) {
    LoadRevokedComputersCRL(list, FileLocation(UTF8Ref(directory_.Join("site"))),
                            FileLocation(UTF8Ref(directory_.Join("ActionSite.aqdm"))));
  }
  static bool StoreHoldsListOf(const char* member) {
    return RevocationStore::Instance().LatestCRLFrom(TestPKI::LoadCertificate(member).get()) != nullptr;
  }
};

TEST_F(RevokedComputersCRLTest, OnlyAListIssuedByTheMastheadsChainsIsTaken) {
  RevocationStore::Instance().ReplaceFromDER(ConstData());
  // Not named by the list, or named but missing: nothing happens.
  PlaceList("ComputersRevoked.crl");
  Load(ListNaming("Other.crl"));
  EXPECT_TRUE(RevocationStore::Instance().IsEmpty());
  ::unlink(directory_.Join("site/ComputersRevoked.crl").c_str());
  Load(ListNaming("ComputersRevoked.crl"));
  EXPECT_TRUE(RevocationStore::Instance().IsEmpty());

  // Signed by the client CA, which signed no chain of the masthead.
  PlaceList("ComputersRevoked-clientca.crl");
  Load(ListNaming("ComputersRevoked.crl"));
  EXPECT_TRUE(RevocationStore::Instance().IsEmpty());

  auto* writer = new RecordingLogWriter({"debug"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  std::ofstream(directory_.Join("site/ComputersRevoked.crl"), std::ios::binary) << "no list";
  Load(ListNaming("ComputersRevoked.crl"));
  EXPECT_TRUE(RevocationStore::Instance().IsEmpty());
  EXPECT_EQ(writer->Formatted(), std::vector<std::string>{"Failed to read the ComputersRevoked.crl."});

  PlaceList("ComputersRevoked.crl");
  Load(ListNaming("ComputersRevoked.crl"));
  EXPECT_TRUE(StoreHoldsListOf("site"));
  RevocationStore::Instance().ReplaceFromDER(ConstData());
}

}  // namespace
