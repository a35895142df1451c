#include "Shared/Portable/Zendrel/OpenSSL/MultipleSignatures.h"

#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"
#include "Shared/Portable/Zendrel/OpenSSL/SignedHash.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/SigningTestSupport.h"

#include <gtest/gtest.h>

#include <openssl/asn1.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/obj_mac.h>
#include <openssl/pkcs7.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class MultipleSignaturesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  // What a SHA-1 signer info says about its SHA-256 sibling signed with RSA.
  static AutoPKCS7MultipleSignatures Example() {
    const OpenSSLHashValue digest = HashData(ConstData(std::string_view("attributes")), SHA1DigestMethod());
    return MakeMultipleSignatures(digest, NID_sha256, NID_rsaEncryption);
  }

  // The signer infos of a signature the system makes over "content".
  static AutoPKCS7 SystemSignature(const SigningTest::Signer& signer, std::set<int> digests) {
    HashSet content;
    content.SetAlgorithms(digests);
    CanonicalizeText(ConstData(std::string_view("content")), content);
    return MakeDetachedSignature({signer.With(digests)}, signer.key.get(), content, nullptr, std::nullopt, false);
  }
};

TEST_F(MultipleSignaturesTest, EncodesTheFixedDERForm) {
  const Bytes der = EncodeMultipleSignaturesDER(*Example());
  ASSERT_EQ(der.size(), 89u);
  const Bytes header = {0x30, 0x57,
                        // bodyHashAlg: SHA-256, NULL
                        0x30, 0x0D, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01, 0x05, 0x00,
                        // signAlg: rsaEncryption, NULL
                        0x30, 0x0D, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01, 0x05, 0x00,
                        // signAttrsHash wrapping SEQUENCE { SHA-1, NULL; 40 hex characters }
                        0x04, 0x37, 0x30, 0x35, 0x30, 0x09, 0x06, 0x05, 0x2B, 0x0E, 0x03, 0x02, 0x1A, 0x05, 0x00,
                        0x04, 0x28};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), der.begin()));
  const std::string hex(der.begin() + static_cast<long>(header.size()), der.end());
  EXPECT_EQ(hex, HashData(ConstData(std::string_view("attributes")), SHA1DigestMethod()).ToHexStdString());

  const AutoASN1OctetString value = EncodeMultipleSignatures(*Example());
  EXPECT_EQ(ASN1StringBytes(value.get()).Length(), 89u);
  const AutoX509Attribute attribute = MakeMultipleSignaturesAttribute(*Example());
  EXPECT_EQ(OBJ_obj2nid(X509_ATTRIBUTE_get0_object(attribute.get())), MultipleSignaturesNID());
  EXPECT_EQ(i2d_ASN1_TYPE(X509_ATTRIBUTE_get0_type(attribute.get(), 0), nullptr), 91);
}

TEST_F(MultipleSignaturesTest, DecodingGivesBackTheAlgorithmsAndTheHash) {
  const Bytes der = EncodeMultipleSignaturesDER(*Example());
  const AutoPKCS7MultipleSignatures decoded = DecodeMultipleSignaturesAttribute(ConstData(der.data(), der.size()));
  EXPECT_EQ(OBJ_obj2nid(decoded->bodyHashAlg->algorithm), NID_sha256);
  EXPECT_EQ(OBJ_obj2nid(decoded->signAlg->algorithm), NID_rsaEncryption);
  EXPECT_EQ(OBJ_obj2nid(decoded->signAttrsHash->algID->algorithm), NID_sha1);
  EXPECT_TRUE(ConstData::Equals(ASN1StringBytes(decoded->signAttrsHash->hash.get()),
                                ASN1StringBytes(Example()->signAttrsHash->hash.get())));
}

TEST_F(MultipleSignaturesTest, ExtraBytesFailOutsideTheHashAndPassInsideIt) {
  Bytes outer = EncodeMultipleSignaturesDER(*Example());
  outer[1] = 0x58;
  outer.push_back(0x00);
  EXPECT_THROW(DecodeMultipleSignaturesAttribute(ConstData(outer.data(), outer.size())),
               DeserializePKCS7MultipleSignaturesAttributeFailed);

  // One byte more inside signAttrsHash, after the hash: all three enclosing
  // lengths grow by one.
  Bytes inner = EncodeMultipleSignaturesDER(*Example());
  inner[1] = 0x58;
  inner[33] = 0x38;
  inner[35] = 0x36;
  inner.push_back(0x00);
  const AutoPKCS7MultipleSignatures decoded = DecodeMultipleSignaturesAttribute(ConstData(inner.data(), inner.size()));
  EXPECT_EQ(ASN1StringBytes(decoded->signAttrsHash->hash.get()).Length(), 40u);

  const Bytes truncated(outer.begin(), outer.begin() + 20);
  EXPECT_THROW(DecodeMultipleSignaturesAttribute(ConstData(truncated.data(), truncated.size())),
               DeserializePKCS7MultipleSignaturesAttributeFailed);
}

TEST_F(MultipleSignaturesTest, RawSignaturesVerifyOnlyWithTheMatchingKeyAndBytes) {
  const AutoEVPKey key = TestPKI::LoadKey("operator");
  const AutoEVPKey other = TestPKI::LoadKey("site");
  const std::string text = "signed bytes";
  Bytes signature(static_cast<std::size_t>(EVP_PKEY_get_size(key.get())));
  MutableData output(signature.data(), signature.size());
  MakeSignedHash(ConstData(text), SHA256DigestMethod(), key.get(), output);
  const ConstData made(signature.data(), output.begin);
  EXPECT_EQ(made.Length(), signature.size());
  EXPECT_NO_THROW(VerifySignedHash(ConstData(text), made, SHA256DigestMethod(), key.get()));
  EXPECT_THROW(VerifySignedHash(ConstData(std::string_view("other bytes")), made, SHA256DigestMethod(), key.get()),
               VerifySignedHashFailed);
  EXPECT_THROW(VerifySignedHash(ConstData(text), made, SHA256DigestMethod(), other.get()), VerifySignedHashFailed);
  EXPECT_THROW(VerifySignedHash(ConstData(text), made, SHA1DigestMethod(), key.get()), VerifySignedHashFailed);

  Bytes small(signature.size() - 1, 0xAA);
  MutableData tooSmall(small.data(), small.size());
  EXPECT_THROW(MakeSignedHash(ConstData(text), SHA256DigestMethod(), key.get(), tooSmall), MakeSignedHashFailed);
  EXPECT_EQ(tooSmall.begin, small.data());
  EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](std::uint8_t b) { return b == 0xAA; }));
}

TEST_F(MultipleSignaturesTest, SiblingsOfASystemSignatureCheckEachOther) {
  const SigningTest::Signer signer;
  const AutoPKCS7 signature = SystemSignature(signer, SigningTest::BothDigests);
  PKCS7SignerInfoStack* signers = PKCS7SignerInfos(signature.get());
  ASSERT_EQ(SignerInfoCount(signers), 2);
  EXPECT_EQ(SignerInfoDigestNID(SignerInfoAt(signers, 0)), NID_sha1);
  EXPECT_EQ(SignerInfoDigestNID(SignerInfoAt(signers, 1)), NID_sha256);
  for (int index = 0; index < 2; ++index) {
    PKCS7_SIGNER_INFO* info = SignerInfoAt(signers, index);
    EXPECT_NE(PKCS7_get_signed_attribute(info, MultipleSignaturesNID()), nullptr) << index;
    EXPECT_TRUE(VerifyMultipleSignatures(signers, info, SigningTest::BothDigests, PKCS7Certificates(signature.get())));
  }

  // Without the SHA-256 sibling the SHA-1 signer info no longer verifies.
  PKCS7_SIGNER_INFO_free(static_cast<PKCS7_SIGNER_INFO*>(
      Crypto::OPENSSL_sk_delete(reinterpret_cast<stack_st*>(signers), 1)));
  EXPECT_THROW(VerifyMultipleSignatures(signers, SignerInfoAt(signers, 0), SigningTest::BothDigests,
                                        PKCS7Certificates(signature.get())),
               VerifyMultiSignaturesFailed);
}

TEST_F(MultipleSignaturesTest, AttributesNamingRequiredAlgorithmsNeedTheExactLowerCaseHash) {
  const SigningTest::Signer signer;
  const AutoPKCS7 single = SystemSignature(signer, {HashAlgorithms::SHA256});
  PKCS7SignerInfoStack* signers = PKCS7SignerInfos(single.get());
  ASSERT_EQ(SignerInfoCount(signers), 1);
  PKCS7_SIGNER_INFO* info = SignerInfoAt(signers, 0);
  EXPECT_EQ(PKCS7_get_signed_attribute(info, MultipleSignaturesNID()), nullptr);

  HashSet attributeDigests;
  DigestSignedAttributes(SignerInfoAttributes(info), attributeDigests, {NID_sha1, NID_md5});
  const OpenSSLHashValue sha1 = attributeDigests.Find(NID_sha1)->Value();
  std::string upper = sha1.ToHexStdString();
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });

  struct Case {
    const char* name;
    int bodyHash;
    std::string hash;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"names the signer info itself", NID_sha256, sha1.ToHexStdString(), true},
      {"upper-case hash", NID_sha256, upper, false},
      {"MD5 sibling is not looked at", NID_md5, "not checked", true},
      {"no SHA-1 sibling", NID_sha1, sha1.ToHexStdString(), false},
  };
  for (const Case& c : cases) {
    const AutoPKCS7SignerInfo copy(
        static_cast<PKCS7_SIGNER_INFO*>(ASN1_item_dup(ASN1_ITEM_rptr(PKCS7_SIGNER_INFO), info)));
    const AutoPKCS7MultipleSignatures value =
        MakeMultipleSignatures(OpenSSLHashValue(ConstData(std::string_view("x")), NID_sha1), c.bodyHash,
                               NID_rsaEncryption);
    SetASN1OctetString(value->signAttrsHash->hash.get(), ConstData(c.hash));
    PushX509Attribute(SignerInfoAttributes(copy.get()), MakeMultipleSignaturesAttribute(*value));
    const bool passed = [&] {
      try {
        return VerifyMultipleSignatures(signers, copy.get(), SigningTest::BothDigests, PKCS7Certificates(single.get()));
      } catch (const VerifyMultiSignaturesFailed&) {
        return false;
      }
    }();
    EXPECT_EQ(passed, c.passes) << c.name;
  }
}

}  // namespace
