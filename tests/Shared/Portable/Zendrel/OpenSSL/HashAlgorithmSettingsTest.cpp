#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"

#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Names = std::vector<std::string>;

OpenSSLHashValue ValueOf(int nid) {
  return OpenSSLHashValue(ConstData(std::string(HashAlgorithmName(nid) == UTF8Ref("md5") ? 16 : 20, '\x5a')), nid);
}

// The settings are process-wide: each test leaves them as it found them.
class HashAlgorithmSettingsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void SetUp() override {
    saved_ = {settings_.DownloadAlgorithms().Names(), settings_.SignatureAlgorithms().Names()};
  }
  void TearDown() override { settings_.Set(saved_.first, saved_.second); }

  HashAlgorithmSettings& settings_ = HashAlgorithmSettings::Instance();
  std::pair<Names, Names> saved_;
};

TEST_F(HashAlgorithmSettingsTest, StartsWithSha256ThenSha1) {
  EXPECT_EQ(settings_.DownloadAlgorithms().Names(), (Names{"sha256", "sha1"}));
  EXPECT_EQ(settings_.SignatureAlgorithms().Names(), (Names{"sha256", "sha1"}));
}

TEST_F(HashAlgorithmSettingsTest, SetKeepsOnlyUsableNames) {
  settings_.Set({"sha256", "md4"}, {"SHA-512", "bogus", "sha1"});
  EXPECT_EQ(settings_.DownloadAlgorithms().Names(), (Names{"sha256"}));
  EXPECT_EQ(settings_.SignatureAlgorithms().Names(), (Names{"SHA-512", "sha1"}));

  // Nothing usable: the lists stay empty, no default comes back.
  settings_.Set({"md4"}, {});
  EXPECT_TRUE(settings_.DownloadAlgorithms().Empty());
  EXPECT_TRUE(settings_.SignatureAlgorithms().Empty());
  EXPECT_FALSE(settings_.IsSignatureAlgorithm(UTF8Ref("sha1")));
}

TEST_F(HashAlgorithmSettingsTest, MD5IsNeverASignatureDigest) {
  settings_.Set({"md5", "sha1"}, {"md5", "MD5", "rsa-md5", "sha256"});
  EXPECT_EQ(settings_.DownloadAlgorithms().Names(), (Names{"md5", "sha1"}));
  EXPECT_EQ(settings_.SignatureAlgorithms().Names(), (Names{"sha256"}));
  EXPECT_FALSE(settings_.IsSignatureAlgorithm(UTF8Ref("md5")));
  EXPECT_EQ(AuthorizedDigestMethod(ValueOf(HashAlgorithms::MD5)), nullptr);
}

TEST_F(HashAlgorithmSettingsTest, SignatureChecks) {
  EXPECT_TRUE(settings_.IsSignatureAlgorithm(UTF8Ref("SHA1")));
  EXPECT_FALSE(settings_.IsSignatureAlgorithm(UTF8Ref("sha512")));
  EXPECT_TRUE(settings_.IsSignatureHash(ValueOf(HashAlgorithms::SHA256)));
  EXPECT_FALSE(settings_.IsSignatureHash(ValueOf(HashAlgorithms::SHA384)));
  EXPECT_FALSE(settings_.IsSignatureHash(OpenSSLHashValue()));

  EXPECT_EQ(AuthorizedDigestMethod(ValueOf(HashAlgorithms::SHA256)), SHA256DigestMethod());
  EXPECT_EQ(AuthorizedDigestMethod(OpenSSLHashValue(HashAlgorithms::SHA1)), SHA1DigestMethod());
  EXPECT_EQ(AuthorizedDigestMethod(ValueOf(HashAlgorithms::SHA512)), nullptr);
  EXPECT_THROW(AuthorizedDigestMethod(OpenSSLHashValue()), OpenSSLNoAlgorithm);

  settings_.Set({"sha256"}, {"sha256"});
  EXPECT_EQ(AuthorizedDigestMethod(ValueOf(HashAlgorithms::SHA1)), nullptr);
}

TEST_F(HashAlgorithmSettingsTest, ChooseHashFollowsTheAllowedOrder) {
  const OpenSSLHashValue candidates[] = {OpenSSLHashValue(), ValueOf(HashAlgorithms::SHA1),
                                         ValueOf(HashAlgorithms::SHA256), ValueOf(HashAlgorithms::SHA1)};
  const struct Case {
    HashAlgorithmList allowed;
    const OpenSSLHashValue* chosen;
  } cases[] = {
      {{"sha256", "sha1"}, &candidates[2]},
      {{"sha1", "sha256"}, &candidates[1]},  // the first candidate of the algorithm
      {{"SHA256"}, &candidates[2]},
      {{"sha512", "sha1"}, &candidates[1]},
      {{"sha512"}, nullptr},
      {{}, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HashAlgorithmSettings::ChooseHash(c.allowed, candidates), c.chosen) << c.allowed.Names().size();
  EXPECT_EQ(HashAlgorithmSettings::ChooseHash({"sha1"}, {}), nullptr);
}

TEST(HashAlgorithmList, AddRefusesUnknownNames) {
  HashAlgorithmList list;
  list.Add(UTF8Ref("Pgp-Sha-512"));
  for (const char* name : {"md4", "pgp-rsa-sha1", "", "sha256 "}) {
    try {
      list.Add(UTF8Ref(std::string_view(name)));
      ADD_FAILURE() << name;
    } catch (const InvalidHashAlgorithmName& e) {
      EXPECT_EQ(e.GetMessage().View(), "Invalid hash algorithm name (" + std::string(name) + ")");
    }
  }
  EXPECT_EQ(list.Names(), (Names{"Pgp-Sha-512"}));
}

TEST(HashAlgorithmList, ComparisonsAndLookups) {
  const HashAlgorithmList list{"sha256", "sha1"};
  EXPECT_TRUE(list.SameAlgorithms({"SHA-256", "SHA1"}));
  EXPECT_FALSE(list.SameAlgorithms({"sha1", "sha256"}));
  EXPECT_FALSE(list.SameAlgorithms({"sha256"}));
  EXPECT_TRUE(HashAlgorithmList().SameAlgorithms({}));

  EXPECT_TRUE(list.Contains(UTF8Ref("SHA1")));
  EXPECT_FALSE(list.Contains(UTF8Ref("sha-1")));
  EXPECT_EQ(list.PreferenceIndex(UTF8Ref("Sha256")), 0u);
  EXPECT_EQ(list.PreferenceIndex(UTF8Ref("sha1")), 1u);
  EXPECT_EQ(list.PreferenceIndex(UTF8Ref("sha512")), HashAlgorithmList::NotFound);
}

TEST_F(HashAlgorithmSettingsTest, PreferHash) {
  const HashAlgorithmList list{"sha256", "sha1"};
  const struct Case {
    const char* text;
    bool strictlyBetter;
    std::size_t current;
    bool preferred;
    std::size_t after;
  } cases[] = {
      {"sha1:abc", true, HashAlgorithmList::NotFound, true, 1},
      {"sha256:abc", true, 1, true, 0},
      {"sha1:abc", true, 0, false, 0},
      {"sha1:abc", true, 1, false, 1},  // not strictly better
      {"sha1", false, 0, true, 1},      // a bare name; at or after the current
      {"sha256:x", false, 0, true, 0},
      {"sha256:x", false, 1, false, 1},
      {"SHA1:x", false, 0, true, 1},
      {"sha512:x", true, HashAlgorithmList::NotFound, false, HashAlgorithmList::NotFound},
      {":abc", true, HashAlgorithmList::NotFound, false, HashAlgorithmList::NotFound},
      {"", false, 0, false, 0},
  };
  for (const Case& c : cases) {
    std::size_t current = c.current;
    EXPECT_EQ(list.PreferHash(UTF8Ref(std::string_view(c.text)), c.strictlyBetter, current), c.preferred) << c.text;
    EXPECT_EQ(current, c.after) << c.text;
  }
}

TEST_F(HashAlgorithmSettingsTest, UsableAndStrongestNames) {
  for (const char* name : {"sha1", "SHA256", "sha512", "md5"}) EXPECT_TRUE(IsUsableHashAlgorithm(UTF8Ref(std::string_view(name)))) << name;
  for (const char* name : {"md4", "", "sha2", "ripemd160"}) EXPECT_FALSE(IsUsableHashAlgorithm(UTF8Ref(std::string_view(name)))) << name;

  EXPECT_EQ(StrongestUsableHashAlgorithm({}), "sha1");
  EXPECT_EQ(StrongestUsableHashAlgorithm({"sha256", "sha512"}), "sha512");
  EXPECT_EQ(StrongestUsableHashAlgorithm({"sha384", "sha1"}), "sha1");
}

}  // namespace
