#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/XML/FormatError.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Decryptor.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Encryptor.h"
#include "Shared/Portable/Zendrel/OpenSSL/SymmetricCipher.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PKCS7EncryptionTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  // The encrypted file form of the plain text for one certificate.
  static std::string Encrypt(const std::string& plain, X509* recipient, std::size_t chunk = 100) {
    std::string file;
    StringReceiver sink(file);
    EncryptedFileWriter writer;
    writer.Open(sink, recipient, Crypto::EVP_aes_256_cbc());
    writer.Start();
    for (std::size_t at = 0; at < plain.size(); at += chunk) writer.Receive(ConstData(plain.substr(at, chunk)));
    writer.End();
    return file;
  }

  // Reads the content back in small pieces until AtEnd.
  static std::string Decrypt(DataReader& source, const std::vector<CertificateAndKey>& keys) {
    PKCS7Decryptor decryptor;
    decryptor.Open(source, keys);
    std::string plain;
    while (!decryptor.AtEnd()) {
      std::uint8_t buffer[37];
      MutableData range(buffer, sizeof buffer);
      decryptor.ReadSome(range);
      plain.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(range.begin - buffer));
    }
    return plain;
  }

  static std::string Decrypt(const std::string& file, const std::vector<CertificateAndKey>& keys) {
    ConstDataReader source{ConstData(file)};
    return Decrypt(source, keys);
  }

  static std::vector<CertificateAndKey> Keys(std::initializer_list<const char*> members) {
    std::vector<CertificateAndKey> keys;
    for (const char* member : members)
      keys.emplace_back(TestPKI::LoadCertificate(member).get(), TestPKI::LoadKey(member).get());
    return keys;
  }

  static std::string Text(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
  }

  static std::size_t Find(const std::string& haystack, std::initializer_list<std::uint8_t> needle) {
    return haystack.find(std::string(needle.begin(), needle.end()));
  }

  AutoX509 site_ = TestPKI::LoadCertificate("site");
  AutoX509 operator_ = TestPKI::LoadCertificate("operator");
};

TEST_F(PKCS7EncryptionTest, ThousandBytesMakeOneSegmentBehindTheMagicAndHeader) {
  const std::string file = Encrypt(Text(1000), site_.get());

  ASSERT_EQ(file.substr(0, 8), std::string("##SE001\0", 8));
  // ContentInfo, enveloped-data type, [0], EnvelopedData, version 0.
  EXPECT_EQ(file.substr(8, 26), std::string("\x30\x80\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x07\x03"
                                            "\xA0\x80\x30\x80\x02\x01\x00\x31\x82",
                                            22) + file.substr(30, 4));
  // The content in one segment of 1,008 bytes, then five end-of-contents pairs.
  const std::size_t segment = Find(file, {0xA0, 0x80, 0x04, 0x82, 0x03, 0xF0});
  ASSERT_NE(segment, std::string::npos);
  EXPECT_EQ(file.size(), segment + 6 + 1008 + 10);
  EXPECT_EQ(file.substr(file.size() - 10), std::string(10, '\0'));
  EXPECT_EQ(Decrypt(file, Keys({"site"})), Text(1000));
}

TEST_F(PKCS7EncryptionTest, StreamsOfAnySizeComeBackWhole) {
  struct Case {
    std::size_t size;
    std::size_t chunk;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{15, 4}, Case{16, 16}, Case{1023, 1000}, Case{1024, 7},
                        Case{1025, 1024}, Case{5000, 333}}) {
    SCOPED_TRACE(c.size);
    const std::string file = Encrypt(Text(c.size), site_.get(), c.chunk);
    EXPECT_EQ(Decrypt(file, Keys({"site"})), Text(c.size));
  }
  // An empty stream still carries one block: the padding.
  const std::string empty = Encrypt("", site_.get());
  EXPECT_NE(Find(empty, {0xA0, 0x80, 0x04, 0x10}), std::string::npos);
}

TEST_F(PKCS7EncryptionTest, ReadsTheLibrarysStreamedFormAndStopsAfterIt) {
  const std::string file = TestPKI::ReadFile(TestPKI::Path("report-streamed.se")) + "next";
  ConstDataReader source{ConstData(file)};
  EXPECT_EQ(Decrypt(source, Keys({"site"})), TestPKI::ReadFile(TestPKI::Path("report.txt")));
  std::uint8_t rest[4];
  source.Read(MutableData(rest, sizeof rest));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rest), 4), "next");
}

TEST_F(PKCS7EncryptionTest, TakesTheKeyOfARecipient) {
  const std::string file = Encrypt("for the operator", operator_.get());
  EXPECT_THROW(Decrypt(file, Keys({"site", "registrar"})), NoMatchingRecipient);
  EXPECT_EQ(Decrypt(file, Keys({"site", "operator"})), "for the operator");
}

TEST_F(PKCS7EncryptionTest, RefusesOtherFormsAsFormatErrors) {
  const std::string der = TestPKI::ReadFile(TestPKI::Path("report-der.se"));
  EXPECT_THROW(Decrypt(der, Keys({"site"})), FormatError);
  std::string compressed = Encrypt("x", site_.get());
  compressed[3] = 'C';
  EXPECT_THROW(Decrypt(compressed, Keys({"site"})), FormatError);
  std::string signedData = Encrypt("x", site_.get());
  signedData[8 + 12] = 0x02;  // the last byte of the type identifier: signed data
  EXPECT_THROW(Decrypt(signedData, Keys({"site"})), FormatError);
}

TEST_F(PKCS7EncryptionTest, EveryDecryptionFailureIsReportedAlike) {
  const std::string good = Encrypt(Text(1000), site_.get());
  const std::size_t lastBlock = good.size() - 10 - 16;

  // The padding byte of the last block turned from 8 into 0xF7.
  std::string badPadding = good;
  badPadding[lastBlock - 1] = static_cast<char>(badPadding[lastBlock - 1] ^ 0xFF);
  // The last block and the closing octets gone: the segment is short.
  const std::string cut = good.substr(0, lastBlock);
  // A stream of three segments cut after the second, at a block boundary.
  const std::string longer = Encrypt(Text(3000), site_.get());
  const std::size_t third = Find(longer, {0x04, 0x82, 0x03, 0xC0});
  ASSERT_NE(third, std::string::npos);
  const std::string cutAtSegment = longer.substr(0, third);

  for (const std::string* damaged : std::initializer_list<const std::string*>{&badPadding, &cut, &cutAtSegment}) {
    EXPECT_THROW(Decrypt(*damaged, Keys({"site"})), PKCS7DecryptionFailed);
    EXPECT_EQ(Crypto::ERR_peek_error(), 0UL);
  }
  // The site certificate paired with another key: the content key does not decrypt.
  std::vector<CertificateAndKey> wrongKey;
  wrongKey.emplace_back(site_.get(), TestPKI::LoadKey("operator").get());
  EXPECT_THROW(Decrypt(good, wrongKey), PKCS7DecryptionFailed);
}

TEST_F(PKCS7EncryptionTest, SymmetricCipherRoundTripAndPaddingCheck) {
  const SymmetricKey key(Crypto::EVP_aes_256_cbc());
  EXPECT_EQ(key.key.size(), 32U);
  EXPECT_EQ(key.iv.size(), 16U);
  const std::string plain = Text(100);
  const std::vector<std::uint8_t> encrypted = EncryptBytes(ConstData(plain), key);
  EXPECT_EQ(encrypted.size(), 112U);

  std::string decrypted;
  StringReceiver receiver(decrypted);
  SymmetricCipher decrypt(receiver, key.cipher, ConstData(key.key.data(), key.key.size()),
                          ConstData(key.iv.data(), key.iv.size()), true);
  DataReceiver::ReceiveAll(decrypt, ConstData(encrypted.data(), encrypted.size()));
  EXPECT_EQ(decrypted, plain);

  std::vector<std::uint8_t> damaged = encrypted;
  damaged[damaged.size() - 17] ^= 0xFF;  // the padding byte 0x0C becomes 0xF3
  EXPECT_THROW(DataReceiver::ReceiveAll(decrypt, ConstData(damaged.data(), damaged.size())), FlushBIOFailed);
  Crypto::ERR_clear_error();
}

}  // namespace
