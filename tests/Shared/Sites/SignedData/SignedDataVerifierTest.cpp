#include "Shared/Sites/SignedData/SignedDataVerifier.h"

#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SignedDataVerifierTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  static std::string Digest(const std::string& bytes) {
    return HashData(ConstData(bytes), SHA256DigestMethod()).ToHexStdString();
  }
  static SignedDataVerifier Verifier(SignedDataVerifier::DigestMap stored, bool verify = true) {
    return SignedDataVerifier(verify, std::move(stored), "Operator", "alice", {{1, "Name"}, {2, "Email"}});
  }
};

}  // namespace

TEST_F(SignedDataVerifierTest, DigestsOfTextsAndTimes) {
  // The empty text is four zero bytes of length.
  EXPECT_EQ(SerializeSizedText(""), std::string(4, '\0'));
  EXPECT_EQ(Verifier({}).AddTextField("", 1).ComputedDigests().at(1),
            "df3f619804a92fdb4057192dc43dd748ea778adc52bc498ce80524c014b81119");
  EXPECT_EQ(SerializeSizedText("ab"), std::string("\x02\0\0\0ab", 6));

  const DateTime utc(1'700'000'000'000'000, TimeZone(0));
  const DateTime shifted(1'700'000'000'000'000, TimeZone(3600));
  EXPECT_EQ(SerializeDateTime(utc).size(), 12u);
  auto verifier = Verifier({});
  verifier.AddDateTimeField(utc, 1).AddDateTimeField(shifted, 2);
  EXPECT_NE(verifier.ComputedDigests().at(1), verifier.ComputedDigests().at(2));

  // A field added twice keeps its last digest.
  verifier.AddTextField("x", 1);
  EXPECT_EQ(verifier.ComputedDigests().at(1), Digest(SerializeSizedText("x")));
}

TEST_F(SignedDataVerifierTest, VerifyNamesTheFirstFieldThatDiffers) {
  const std::string name = Digest(SerializeSizedText("alice"));
  EXPECT_NO_THROW(Verifier({{1, name}}).AddTextField("alice", 1).Verify());
  try {
    Verifier({{1, name}}).AddTextField("mallory", 1).Verify();
    FAIL() << "no exception";
  } catch (const SignedDataVerificationFailure& failure) {
    EXPECT_STREQ(failure.what(), "SignedDataVerificationFailure in data type 'Operator' object 'alice' attribute 'Name'");
  }
  try {
    Verifier({{1, name}}).AddTextField("alice", 1).AddTextField("x", 7).Verify();
    FAIL() << "no exception";
  } catch (const SignedDataVerificationFailure& failure) {
    EXPECT_STREQ(failure.what(), "SignedDataVerificationFailure in data type 'Operator' object 'alice' attribute 'unknown'");
  }
  EXPECT_NO_THROW(Verifier({}, false).AddTextField("x", 7).Verify());
}
