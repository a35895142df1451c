#include "Shared/Portable/MIME/HashAlgorithmNames.h"

#include "Shared/Portable/MIME/HashAlgorithmReceiver.h"
#include "Shared/Portable/Text/TextExceptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

struct NameCase {
  std::string_view name;
  int nid;
};

const NameCase nameCases[] = {
    {"sha-256", 672}, {"SHA1", 64},        {"Pgp-Sha-512", 674}, {"md5", 4},          {"md-5", 0},
    {"sha", 0},       {"sha-", 0},         {"rsa-md5", 4},       {"pgp-rsa-sha1", 0}, {"sha224", 675},
    {"SHA-384", 673}, {"RSA-SHA1", 64},    {"sha-1-x", 0},       {"sha2", 0},         {"sha256 ", 0},
    {"", 0},          {"pgp-", 0},         {"pgp", 0},           {"sha--1", 0},
};

TEST(HashAlgorithmNamesTest, NamesRead) {
  for (const NameCase& c : nameCases) {
    EXPECT_EQ(HashAlgorithmFromMicalg(UTF8Ref(c.name)), c.nid) << c.name;
    EXPECT_EQ(IsKnownHashAlgorithmName(UTF8Ref(c.name)), c.nid != 0) << c.name;
  }
}

TEST(HashAlgorithmNamesTest, NamesWritten) {
  EXPECT_EQ(HashAlgorithmName(HashAlgorithms::SHA224).View(), "sha224");
  EXPECT_EQ(HashAlgorithmName(HashAlgorithms::SHA1).View(), "sha1");
  EXPECT_TRUE(IsSupportedHashAlgorithm(HashAlgorithms::MD5));
  EXPECT_FALSE(IsSupportedHashAlgorithm(0));
  try {
    HashAlgorithmName(0);
    FAIL() << "no name for 0";
  } catch (const InvalidHashAlgorithmNID& e) {
    EXPECT_EQ(e.GetMessage().View(), "Invalid hash algorithm NID (0)");
  }
}

TEST(HashAlgorithmNamesTest, MicalgLists) {
  struct ListCase {
    std::string_view text;
    std::set<int> nids;
  };
  const ListCase cases[] = {
      {"sha-256, SHA1", {64, 672}},
      {"sha1,,sha256,foo", {64, 672}},
      {"s h\ta-5\r\n12", {674}},
      {"", {}},
      {"md5", {4}},
  };
  for (const ListCase& c : cases) {
    std::set<int> nids{999};
    HashAlgorithmReceiver receiver(nids);
    receiver.Start();
    for (char ch : c.text) receiver.Receive(ConstData(&ch, 1));
    receiver.End();
    EXPECT_EQ(nids, c.nids) << c.text;
  }
  std::set<int> nids;
  HashAlgorithmReceiver receiver(nids);
  EXPECT_NO_THROW(DataReceiver::ReceiveAll(receiver, ConstData(std::string(20, 'x'))));
  EXPECT_THROW(DataReceiver::ReceiveAll(receiver, ConstData(std::string(21, 'x'))), DataOverflow);
}

}  // namespace
