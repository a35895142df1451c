#include "Shared/Portable/Zendrel/OpenSSL/TLSServerContext.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKeyPEM.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateFiles.h"
#include "Shared/Portable/Zendrel/OpenSSL/CipherListSetting.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/SelfSignedCertificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/TestPKI.h"

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct ClientContextDeleter {
  void operator()(SSL_CTX* context) const noexcept { SSL_CTX_free(context); }
};
using ClientContext = std::unique_ptr<SSL_CTX, ClientContextDeleter>;
struct SSLDeleter {
  void operator()(SSL* ssl) const noexcept { SSL_free(ssl); }
};
using SSLHolder = std::unique_ptr<SSL, SSLDeleter>;

// A client that checks nothing about the server and speaks only the versions
// from minimum to maximum; its security level lets it offer old versions.
ClientContext MakeClient(int minimum, int maximum) {
  ClientContext client(SSL_CTX_new(TLS_client_method()));
  SSL_CTX_set_security_level(client.get(), 0);
  SSL_CTX_set_cipher_list(client.get(), "ALL:@SECLEVEL=0");
  SSL_CTX_set_min_proto_version(client.get(), minimum);
  SSL_CTX_set_max_proto_version(client.get(), maximum);
  return client;
}

// One handshake over a socket pair, both ends taking turns on this thread.
// Returns the version agreed, or 0 when either end failed; the certificate the
// client saw goes to `peer`.
int Handshake(SSL_CTX* serverContext, SSL_CTX* clientContext, X509** peer = nullptr) {
  std::array<int, 2> sockets{};
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets.data()) != 0) return 0;
  for (int socket : sockets) ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
  SSLHolder server(SSL_new(serverContext));
  SSLHolder client(SSL_new(clientContext));
  SSL_set_fd(server.get(), sockets[0]);
  SSL_set_fd(client.get(), sockets[1]);
  SSL_set_accept_state(server.get());
  SSL_set_connect_state(client.get());
  int serverResult = 0;
  int clientResult = 0;
  bool failed = false;
  for (int turn = 0; turn < 20 && !failed && (serverResult != 1 || clientResult != 1); ++turn) {
    if (serverResult != 1) serverResult = SSL_do_handshake(server.get());
    if (clientResult != 1) clientResult = SSL_do_handshake(client.get());
    failed = (serverResult <= 0 && SSL_get_error(server.get(), serverResult) != SSL_ERROR_WANT_READ) ||
             (clientResult <= 0 && SSL_get_error(client.get(), clientResult) != SSL_ERROR_WANT_READ);
  }
  const int version = (serverResult == 1 && clientResult == 1) ? SSL_version(server.get()) : 0;
  if (peer != nullptr) *peer = SSL_get1_peer_certificate(client.get());
  ERR_clear_error();
  for (int socket : sockets) ::close(socket);
  return version;
}

FileLocation PKIFile(const std::string& name) { return FileLocation(UTF8Ref(TestPKI::Path(name))); }

std::string SiteDER() {
  const AutoX509 site = ReadCertificatePEMFile(PKIFile("site.pem"));
  unsigned char* der = nullptr;
  const int length = i2d_X509(site.get(), &der);
  std::string bytes(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length > 0 ? length : 0));
  OPENSSL_free(der);
  return bytes;
}

class TLSServerContextTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    InitializeOpenSSL(false);
    // One key of 4096 bits for the whole suite: making it takes a while.
    selfSigned_ = new CertificateAndKey(MakeSelfSignedCertificate(UTF8Ref(std::string_view("relay.example"))));
  }
  static void TearDownTestSuite() {
    delete selfSigned_;
    selfSigned_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(directory_.Made());
    const std::string key = TestPKI::ReadFile(TestPKI::KeyPath("site"));
    const std::string certificate = TestPKI::ReadFile(TestPKI::CertificatePath("site"));
    WriteTestFile(directory_.Join("key-then-certificate.pem"), key + certificate);
    WriteTestFile(directory_.Join("certificate-then-key.pem"), certificate + key);
    WriteTestFile(directory_.Join("site.der"), SiteDER());
  }

  FileLocation File(const std::string& name) const { return directory_.Location(name); }

  static CertificateAndKey* selfSigned_;
  TemporaryDirectory directory_;
  AutoX509 site_ = ReadCertificatePEMFile(PKIFile("site.pem"));
};

CertificateAndKey* TLSServerContextTest::selfSigned_ = nullptr;

TEST_F(TLSServerContextTest, SelfSignedCertificateIsVersionOneForTenYearsWithOneCommonName) {
  X509* certificate = selfSigned_->certificate.get();
  ASSERT_NE(certificate, nullptr);
  EXPECT_EQ(X509_get_version(certificate), 0);
  EXPECT_EQ(X509_get_ext_count(certificate), 0);
  const X509_NAME* subject = X509_get_subject_name(certificate);
  EXPECT_EQ(X509_NAME_cmp(subject, X509_get_issuer_name(certificate)), 0);
  ASSERT_EQ(X509_NAME_entry_count(subject), 1);
  const X509_NAME_ENTRY* entry = X509_NAME_get_entry(subject, 0);
  EXPECT_EQ(OBJ_obj2nid(X509_NAME_ENTRY_get_object(entry)), NID_commonName);
  const ASN1_STRING* name = X509_NAME_ENTRY_get_data(entry);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(ASN1_STRING_get0_data(name)),
                             static_cast<std::size_t>(ASN1_STRING_length(name))),
            "relay.example");
  int days = 0;
  int seconds = 0;
  ASSERT_EQ(ASN1_TIME_diff(&days, &seconds, X509_get0_notBefore(certificate), X509_get0_notAfter(certificate)), 1);
  // The two times are taken one after the other, perhaps a second apart.
  EXPECT_EQ(days, 3650);
  EXPECT_LE(seconds, 1);
  EXPECT_EQ(X509_get_signature_nid(certificate), NID_sha256WithRSAEncryption);
  EXPECT_EQ(EVP_PKEY_get_bits(selfSigned_->key.get()), 4096);
  EXPECT_EQ(X509_check_private_key(certificate, selfSigned_->key.get()), 1);
  EXPECT_EQ(X509_verify(certificate, selfSigned_->key.get()), 1);
}

TEST_F(TLSServerContextTest, ContextServesItsCertificateFromTLS12Up) {
  for (const bool tls12Only : {false, true}) {
    SCOPED_TRACE(tls12Only);
    const AutoTLSContext context = MakeTLSServerContext(*selfSigned_, DefaultCipherList(), tls12Only);
    EXPECT_EQ(SSL_CTX_get_min_proto_version(context.get()), TLS1_2_VERSION);
    X509* peer = nullptr;
    EXPECT_EQ(Handshake(context.get(), MakeClient(TLS1_VERSION, TLS1_3_VERSION).get(), &peer), TLS1_3_VERSION);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(X509_cmp(peer, selfSigned_->certificate.get()), 0);
    X509_free(peer);
    EXPECT_EQ(Handshake(context.get(), MakeClient(TLS1_2_VERSION, TLS1_2_VERSION).get()), TLS1_2_VERSION);
    EXPECT_EQ(Handshake(context.get(), MakeClient(TLS1_VERSION, TLS1_1_VERSION).get()), 0);
    EXPECT_EQ(Handshake(context.get(), MakeClient(SSL3_VERSION, SSL3_VERSION).get()), 0);
  }
}

TEST_F(TLSServerContextTest, CipherListDecidesTheOfferedCiphers) {
  const AutoTLSContext standard = MakeTLSServerContext(*selfSigned_, DefaultCipherList(), false);
  const auto names = EnabledCipherNames(standard.get());
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "TLS_AES_256_GCM_SHA384");
  bool strongSuite = false;
  for (std::string_view name : names) {
    SCOPED_TRACE(name);
    for (std::string_view refused : {"PSK", "SRP", "ADH", "AECDH", "NULL", "RC4", "DES-CBC3"})
      EXPECT_EQ(name.find(refused), std::string_view::npos);
    strongSuite = strongSuite || name == "ECDHE-RSA-AES256-GCM-SHA384";
  }
  EXPECT_TRUE(strongSuite);

  const AutoTLSContext narrow = MakeTLSServerContext(*selfSigned_, UTF8Ref(std::string_view("AES128-SHA")), false);
  EXPECT_EQ(EnabledCipherNames(narrow.get()).back(), "AES128-SHA");
  EXPECT_TRUE(EnabledCipherNames(nullptr).empty());
  try {
    MakeTLSServerContext(*selfSigned_, UTF8Ref(std::string_view("NOSUCHCIPHER")), false);
    FAIL() << "nothing thrown";
  } catch (const SetSSLCipherListFailure& error) {
    EXPECT_STREQ(error.what(), "no cipher match (class SetSSLCipherListFailure)");
  }
}

TEST(CipherListSetting, HoldsTheConfiguredListAndFallsBackToTheDefault) {
  EXPECT_EQ(DefaultCipherList().ToStdString(), "HIGH:!ADH:!AECDH:!kDH:!kECDH:!PSK:!SRP");
  EXPECT_EQ(CipherListSetting::Get().Ref().ToStdString(), DefaultCipherList().ToStdString());
  CipherListSetting::Set(UTF8Ref(std::string_view("AES256-SHA")));
  EXPECT_EQ(CipherListSetting::Get().Ref().ToStdString(), "AES256-SHA");
  CipherListSetting::Set(UTF8Ref());
  EXPECT_EQ(CipherListSetting::Get().Ref().ToStdString(), DefaultCipherList().ToStdString());
}

TEST_F(TLSServerContextTest, ContextFromFilesTakesPEMCombinedAndDERCertificates) {
  struct Case {
    const char* name;
    FileLocation certificate;
    FileLocation key;
  };
  const Case cases[] = {
      {"PEM certificate and key", PKIFile("site.pem"), PKIFile("site.key")},
      {"combined file without key file", File("key-then-certificate.pem"), File("missing.key")},
      {"DER certificate and PEM key", File("site.der"), PKIFile("site.key")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AutoTLSContext context = MakeTLSServerContextFromFiles(c.certificate, c.key, DefaultCipherList(), false);
    EXPECT_EQ(X509_cmp(SSL_CTX_get0_certificate(context.get()), site_.get()), 0);
    EXPECT_EQ(SSL_CTX_get_min_proto_version(context.get()), TLS1_2_VERSION);
  }
}

TEST_F(TLSServerContextTest, ContextFromFilesRefusesAKeyOfAnotherCertificateOrMissingFiles) {
  EXPECT_THROW(MakeTLSServerContextFromFiles(PKIFile("site.pem"), PKIFile("root.key"), DefaultCipherList(), false),
               OpenSSLError);
  EXPECT_THROW(
      MakeTLSServerContextFromFiles(File("missing.pem"), PKIFile("site.key"), DefaultCipherList(), false),
      OpenSSLError);
  EXPECT_THROW(MakeTLSServerContextFromFiles(File("site.der"), File("missing.key"), DefaultCipherList(), false),
               OpenSSLError);
  ERR_clear_error();
}

TEST_F(TLSServerContextTest, PairIsWrittenAsTwoSizedPEMTexts) {
  const CertificateAndKey pair = ReadCertificateAndKeyPEMFile(File("key-then-certificate.pem"));
  std::string written;
  StringReceiver receiver(written);
  WriteCertificateAndKey(receiver, pair);

  // Each text: its length as 4 bytes, least significant first, then the text.
  std::vector<std::string> texts;
  for (std::size_t at = 0; at < written.size();) {
    ASSERT_LE(at + 4, written.size());
    std::uint32_t length = 0;
    for (int index = 3; index >= 0; --index)
      length = (length << 8) | static_cast<unsigned char>(written[at + static_cast<std::size_t>(index)]);
    at += 4;
    ASSERT_LE(at + length, written.size());
    texts.push_back(written.substr(at, length));
    at += length;
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], TestPKI::ReadFile(TestPKI::CertificatePath("site")));
  EXPECT_EQ(texts[1].rfind("-----BEGIN PRIVATE KEY-----\n", 0), 0u) << texts[1];
  WriteTestFile(directory_.Join("written.pem"), texts[1] + texts[0]);
  const CertificateAndKey back = ReadCertificateAndKeyPEMFile(File("written.pem"));
  EXPECT_EQ(X509_cmp(back.certificate.get(), site_.get()), 0);
  EXPECT_EQ(EVP_PKEY_eq(back.key.get(), pair.key.get()), 1);
}

TEST_F(TLSServerContextTest, CertificateAndKeyFileHoldsTheKeyFirst) {
  const CertificateAndKey pair = ReadCertificateAndKeyPEMFile(File("key-then-certificate.pem"));
  EXPECT_EQ(X509_cmp(pair.certificate.get(), site_.get()), 0);
  EXPECT_EQ(X509_check_private_key(pair.certificate.get(), pair.key.get()), 1);
  EXPECT_THROW(ReadCertificateAndKeyPEMFile(File("certificate-then-key.pem")), PEMReadX509Failed);
  EXPECT_THROW(ReadCertificateAndKeyPEMFile(File("missing.pem")), BIO_read_filenameFailed);
  ERR_clear_error();
}

}  // namespace
