#include "Shared/Portable/Zendrel/OpenSSL/MappedHashes.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string Sha1OfAbc = "a9993e364706816aba3e25717850c26c9cd0d89d";
const std::string Sha256OfAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

OpenSSLHashValue Hex(const std::string& hex, int nid) { return OpenSSLHashValue::FromHex(UTF8Ref(hex), nid); }

class MappedHashesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  MappedHashesTest() {
    char pattern[] = "/tmp/MappedHashesTest.XXXXXX";
    const int fd = ::mkstemp(pattern);
    path_ = pattern;
    std::ofstream(path_, std::ios::binary) << "abc";
    if (fd >= 0) ::close(fd);
  }
  ~MappedHashesTest() override { std::filesystem::remove(path_); }
  FileLocation File() const { return FileLocation(UTF8Ref(path_)); }

  std::string path_;
};

TEST_F(MappedHashesTest, ForFileComputesOnlyWhatIsNotKnown) {
  // A known value is taken as it is, even when it does not match the file.
  const OpenSSLHashValue otherSha256 = Hex(std::string(64, '0'), HashAlgorithms::SHA256);
  const OpenSSLHashValue otherSha1 = Hex(std::string(40, '0'), HashAlgorithms::SHA1);
  const OpenSSLHashValue unset;
  const struct Case {
    const char* label;
    const OpenSSLHashValue* known;
    std::string sha256;
    std::string sha1;
  } cases[] = {
      {"nothing known", nullptr, Sha256OfAbc, Sha1OfAbc},
      {"an unset value", &unset, Sha256OfAbc, Sha1OfAbc},
      {"SHA-256 known", &otherSha256, std::string(64, '0'), Sha1OfAbc},
      {"SHA-1 known", &otherSha1, Sha256OfAbc, std::string(40, '0')},
  };
  for (const Case& c : cases) {
    const MappedHashes hashes = MappedHashes::ForFile(c.known, File());
    EXPECT_EQ(hashes.GetSha256().ToHexStdString(), c.sha256) << c.label;
    EXPECT_EQ(hashes.GetSha1().ToHexStdString(), c.sha1) << c.label;
  }
  const OpenSSLHashValue sha512(ConstData(std::string(64, 'x')), HashAlgorithms::SHA512);
  const MappedHashes none = MappedHashes::ForFile(&sha512, File());
  EXPECT_EQ(none.Sha256(), nullptr);
  EXPECT_EQ(none.Sha1(), nullptr);
}

TEST_F(MappedHashesTest, LookupByAlgorithm) {
  MappedHashes hashes;
  const OpenSSLHashValue sha1 = Hex(Sha1OfAbc, HashAlgorithms::SHA1);
  const OpenSSLHashValue sha256 = Hex(Sha256OfAbc, HashAlgorithms::SHA256);
  EXPECT_THROW(hashes.Get(sha1), NoSuchMappedHash);
  EXPECT_THROW(hashes.GetSha256(), NoSuchMappedHash);
  EXPECT_FALSE(hashes.Matches(sha1));
  hashes.SetSha1(sha1);
  EXPECT_EQ(hashes.Get(sha1), sha1);
  EXPECT_THROW(hashes.Get(sha256), NoSuchMappedHash);
  hashes.SetSha256(sha256);
  EXPECT_EQ(hashes.Get(OpenSSLHashValue(HashAlgorithms::SHA256)), sha256);
  EXPECT_TRUE(hashes.Matches(sha256));
  EXPECT_FALSE(hashes.Matches(Hex(std::string(64, '0'), HashAlgorithms::SHA256)));

  const OpenSSLHashValue sha224(ConstData(std::string(28, 'x')), HashAlgorithms::SHA224);
  EXPECT_THROW(hashes.Get(sha224), NoSuchMappedHash);
  EXPECT_FALSE(hashes.Matches(sha224));
  EXPECT_THROW(hashes.Get(OpenSSLHashValue()), OpenSSLNoAlgorithm);
  EXPECT_FALSE(hashes.Matches(OpenSSLHashValue()));
}

TEST_F(MappedHashesTest, BinaryFormReadsBackAsTwoOptionalValues) {
  MappedHashes hashes;
  hashes.SetSha1(Hex(Sha1OfAbc, HashAlgorithms::SHA1));
  std::string bytes;
  StringReceiver receiver(bytes);
  receiver.Start();
  WriteMappedHashes(receiver, hashes);
  receiver.End();
  ASSERT_EQ(bytes.size(), 1u + 1u + 24u);
  EXPECT_EQ(bytes[0], '\x01');
  EXPECT_EQ(bytes[1], '\x00');

  ConstDataReader reader{ConstData(bytes)};
  EXPECT_EQ(ReadOptionalHashValue(reader), nullptr);
  const auto sha1 = ReadOptionalHashValue(reader);
  ASSERT_NE(sha1, nullptr);
  EXPECT_EQ(*sha1, hashes.GetSha1());
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
