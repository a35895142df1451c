#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// The digests of "abc".
const std::map<int, std::string> DigestsOfAbc = {
    {HashAlgorithms::MD5, "900150983cd24fb0d6963f7d28e17f72"},
    {HashAlgorithms::SHA1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {HashAlgorithms::SHA224, "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
    {HashAlgorithms::SHA256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {HashAlgorithms::SHA384,
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {HashAlgorithms::SHA512,
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a"
     "9ac94fa54ca49f"},
};
const std::string Sha1OfEmpty = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
const std::string Sha256OfEmpty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

class HashSetTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void TearDown() override { Crypto::ERR_clear_error(); }
};

class TemporaryFile {
public:
  explicit TemporaryFile(const std::string& contents) {
    char pattern[] = "/tmp/HashSetTest.XXXXXX";
    const int fd = ::mkstemp(pattern);
    path_ = pattern;
    std::ofstream(path_, std::ios::binary) << contents;
    if (fd >= 0) ::close(fd);
  }
  ~TemporaryFile() { std::filesystem::remove(path_); }
  FileLocation Location() const { return FileLocation(UTF8Ref(path_)); }

private:
  std::string path_;
};

TEST_F(HashSetTest, OneStreamGivesEveryDigest) {
  HashSet set;
  std::set<int> all;
  for (const auto& [nid, hex] : DigestsOfAbc) all.insert(nid);
  set.SetAlgorithms(all);
  EXPECT_EQ(set.Algorithms(), all);
  // In pieces, an empty one included.
  DataReceiver::ReceiveAllPieces(set, {ConstData(std::string_view("a")), ConstData(), ConstData(std::string_view("bc"))});
  for (const auto& [nid, hex] : DigestsOfAbc) {
    OpenSSLHashReceiver* receiver = set.Find(nid);
    ASSERT_NE(receiver, nullptr) << nid;
    EXPECT_EQ(receiver->Value().Algorithm(), nid);
    EXPECT_EQ(receiver->Value().ToHexStdString(), hex) << nid;
  }
}

TEST_F(HashSetTest, EmptyStreamAndReconfiguration) {
  HashSet set;
  EXPECT_EQ(set.Find(HashAlgorithms::SHA1), nullptr);
  set.SetAlgorithms({HashAlgorithms::SHA1, HashAlgorithms::SHA256});
  DataReceiver::ReceiveAll(set, ConstData());
  EXPECT_EQ(set.Find(HashAlgorithms::SHA1)->Value().ToHexStdString(), Sha1OfEmpty);
  EXPECT_EQ(set.Find(HashAlgorithms::SHA256)->Value().ToHexStdString(), Sha256OfEmpty);
  EXPECT_EQ(set.Find(HashAlgorithms::SHA512), nullptr);

  set.SetAlgorithms({HashAlgorithms::SHA512});
  EXPECT_EQ(set.Find(HashAlgorithms::SHA1), nullptr);
  DataReceiver::ReceiveAll(set, ConstData(std::string_view("abc")));
  EXPECT_EQ(set.Find(HashAlgorithms::SHA512)->Value().ToHexStdString(), DigestsOfAbc.at(HashAlgorithms::SHA512));

  // A NID without a digest fails when the stream starts.
  set.SetAlgorithms({HashAlgorithms::SHA1, 5});
  EXPECT_THROW(set.Start(), NewDigestBIOFailed);
}

TEST_F(HashSetTest, ReceiverStartsAnewAndCachesItsValue) {
  OpenSSLHashReceiver receiver(SHA1DigestMethod());
  EXPECT_EQ(receiver.DigestChain(), nullptr);
  EXPECT_FALSE(receiver.Value().IsSet());

  DataReceiver::ReceiveAll(receiver, ConstData(std::string_view("xyz")));
  ASSERT_NE(receiver.DigestChain(), nullptr);
  DataReceiver::ReceiveAll(receiver, ConstData(std::string_view("abc")));
  const OpenSSLHashValue& first = receiver.Value();
  EXPECT_EQ(first.ToHexStdString(), DigestsOfAbc.at(HashAlgorithms::SHA1));
  EXPECT_EQ(receiver.Value(), first);  // the digest is finalised once, then cached

  OpenSSLHashReceiver byNid(HashAlgorithms::SHA256);
  DataReceiver::ReceiveAll(byNid, ConstData(std::string_view("abc")));
  EXPECT_EQ(byNid.Value().ToHexStdString(), DigestsOfAbc.at(HashAlgorithms::SHA256));

  OpenSSLHashReceiver none(nullptr);
  EXPECT_THROW(none.Start(), NewDigestBIOFailed);
}

TEST_F(HashSetTest, DataAndFileHelpers) {
  EXPECT_EQ(HashData(ConstData(std::string_view("abc")), DigestByNID(HashAlgorithms::MD5)).ToHexStdString(),
            DigestsOfAbc.at(HashAlgorithms::MD5));
  EXPECT_EQ(HashData(ConstData(), SHA256DigestMethod()).ToHexStdString(), Sha256OfEmpty);

  // Larger than one read, so the file comes in several chunks.
  std::string contents(10000, 'q');
  contents += "abc";
  const TemporaryFile file(contents);
  EXPECT_EQ(HashFile(file.Location(), SHA1DigestMethod(), 10000).ToHexStdString(),
            DigestsOfAbc.at(HashAlgorithms::SHA1));
  EXPECT_EQ(HashFile(file.Location(), SHA256DigestMethod(), 0),
            HashData(ConstData(contents), SHA256DigestMethod()));

  HashSet set;
  HashFile(file.Location(), {HashAlgorithms::SHA1, HashAlgorithms::SHA384}, set);
  EXPECT_EQ(set.Find(HashAlgorithms::SHA1)->Value(), HashData(ConstData(contents), SHA1DigestMethod()));
  EXPECT_EQ(set.Find(HashAlgorithms::SHA384)->Value(), HashData(ConstData(contents), DigestByName(UTF8Ref("SHA-384"))));
}

TEST_F(HashSetTest, RegistryServesTheSixAlgorithmsOnly) {
  for (const auto& [nid, hex] : DigestsOfAbc) {
    const evp_md_st* digest = DigestByNID(nid);
    ASSERT_NE(digest, nullptr) << nid;
    EXPECT_EQ(Crypto::EVP_MD_get_type(digest), nid);
    EXPECT_EQ(DigestByName(HashAlgorithmName(nid)), digest);
  }
  EXPECT_EQ(DigestByName(UTF8Ref("pgp-sha1")), SHA1DigestMethod());
  EXPECT_EQ(DigestByNID(0), nullptr);
  EXPECT_EQ(DigestByNID(257), nullptr);  // MD4
  EXPECT_EQ(DigestByName(UTF8Ref("md4")), nullptr);

  // Threads that ask at once all get the same method.
  std::vector<const evp_md_st*> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = DigestByNID(HashAlgorithms::SHA384); });
  for (std::thread& thread : threads) thread.join();
  for (const evp_md_st* digest : seen) EXPECT_EQ(digest, DigestByNID(HashAlgorithms::SHA384));
}

}  // namespace
