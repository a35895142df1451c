#include "Shared/Portable/Zendrel/OpenSSL/PrivateKey.h"

#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PrivateKeyTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void TearDown() override { Crypto::ERR_clear_error(); }
};

TEST_F(PrivateKeyTest, RSAEncryptionTakesUpToTheKeySizeLess42Bytes) {
  AutoX509 site = TestPKI::LoadCertificate("site");
  AutoEVPKey key = CertificatePublicKey(site.get());  // 2048 bits: 256 bytes
  const std::vector<std::uint8_t> input(215, 0x5A);
  std::vector<std::uint8_t> output(300);

  MutableData range(output.data(), output.size());
  RSAPublicEncrypt(ConstData(input.data(), 214), range, key.get());
  EXPECT_EQ(range.begin, output.data() + 256);
  const std::vector<std::uint8_t> first(output.begin(), output.begin() + 256);
  range = MutableData(output.data(), output.size());
  RSAPublicEncrypt(ConstData(input.data(), 214), range, key.get());
  EXPECT_NE(first, std::vector<std::uint8_t>(output.begin(), output.begin() + 256));  // OAEP is randomised

  range = MutableData(output.data(), output.size());
  EXPECT_THROW(RSAPublicEncrypt(ConstData(input.data(), 215), range, key.get()), RSAEncryptInputTooLong);
  MutableData shortRange(output.data(), 255);
  EXPECT_THROW(RSAPublicEncrypt(ConstData(input.data(), 10), shortRange, key.get()), RSAEncryptOutputTooShort);
  EXPECT_EQ(shortRange.begin, output.data());

  AutoEVPKey empty = NewEmptyKey();
  EXPECT_THROW(RSAPublicEncrypt(ConstData(input.data(), 10), range, empty.get()), NotAnRSAPublicKey);
  EXPECT_THROW(RSAPublicEncrypt(ConstData(input.data(), 10), range, nullptr), NotAnRSAPublicKey);
}

TEST_F(PrivateKeyTest, ReadsEncryptedKeysOnlyWithTheirPassword) {
  const std::string pem = TestPKI::ReadFile(TestPKI::EncryptedKeyPath());
  const std::string password = TestPKI::ReadFile(TestPKI::EncryptedKeyPasswordPath());
  AutoX509 site = TestPKI::LoadCertificate("site");

  AutoBIO right = NewMemoryBIO(ConstData(pem));
  AutoEVPKey key = ReadPrivateKey(right.get(), ConstData(password));
  EXPECT_TRUE(CertificateMatchesKey(site.get(), key.get()));

  const std::string tooLong(2000, 'x');  // longer than the library's password buffer
  for (const std::string& wrong : {std::string("wrong password"), std::string(), tooLong}) {
    AutoBIO bio = NewMemoryBIO(ConstData(pem));
    EXPECT_THROW(ReadPrivateKey(bio.get(), ConstData(wrong)), ReadPrivateKeyFailed) << wrong.size();
    Crypto::ERR_clear_error();
  }
  AutoBIO garbage = NewMemoryBIO(ConstData(std::string_view("not a key")));
  EXPECT_THROW(ReadPrivateKey(garbage.get(), ConstData()), ReadPrivateKeyFailed);
}

TEST_F(PrivateKeyTest, WrittenKeysReadBackAndCopiesAreIndependent) {
  AutoEVPKey key = GenerateRSAKey(2048);
  AutoBIO bio = TestPKI::NewWritableMemoryBIO();
  WritePrivateKey(bio.get(), key.get(), nullptr, ConstData());
  const std::string pem = TestPKI::MemoryBIOText(bio.get());
  EXPECT_EQ(pem.rfind("-----BEGIN PRIVATE KEY-----", 0), 0U);

  AutoBIO in = NewMemoryBIO(ConstData(pem));
  AutoEVPKey back = ReadPrivateKey(in.get(), ConstData());
  AutoEVPKey copy = DuplicatePrivateKey(back.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), back.get());
  back.reset();
  AutoBIO again = TestPKI::NewWritableMemoryBIO();
  WritePrivateKey(again.get(), copy.get(), nullptr, ConstData());
  EXPECT_EQ(TestPKI::MemoryBIOText(again.get()), pem);
  EXPECT_EQ(DuplicatePrivateKey(nullptr), nullptr);
}

}  // namespace
