#include "Shared/Portable/Zendrel/OpenSSL/X509Attributes.h"

#include "Shared/Portable/Text/TextExceptions.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <openssl/objects.h>
#include <openssl/pkcs7.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class X509AttributesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void TearDown() override { Crypto::ERR_clear_error(); }
};

std::vector<std::uint8_t> Encoded(const X509AttributeStack* stack) {
  std::vector<std::uint8_t> der(X509AttributeStackDERSize(stack));
  MutableData output(der.data(), der.size());
  WriteX509AttributeStack(output, stack);
  EXPECT_EQ(output.begin, der.data() + der.size());
  return der;
}

bool Contains(const std::vector<std::uint8_t>& haystack, const std::vector<std::uint8_t>& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

TEST_F(X509AttributesTest, SignedAttributesEncodeAsOneDERSet) {
  std::uint8_t digestBytes[32];
  for (int i = 0; i < 32; ++i) digestBytes[i] = static_cast<std::uint8_t>(0xA0 + i);
  const OpenSSLHashValue digest(ConstData(digestBytes, sizeof digestBytes), NID_sha256);
  AutoX509AttributeStack attributes = MakeSignedAttributes(digest, NID_pkcs7_data, ASN1TimeFromNow(0));
  const auto* stack = reinterpret_cast<stack_st*>(attributes.get());
  ASSERT_EQ(Crypto::OPENSSL_sk_num(stack), 3);
  const int order[] = {NID_pkcs9_contentType, NID_pkcs9_signingTime, NID_pkcs9_messageDigest};
  for (int i = 0; i < 3; ++i) {
    auto* attribute = static_cast<X509_ATTRIBUTE*>(Crypto::OPENSSL_sk_value(stack, i));
    EXPECT_EQ(Crypto::OBJ_obj2nid(Crypto::X509_ATTRIBUTE_get0_object(attribute)), order[i]) << i;
  }

  const std::vector<std::uint8_t> der = Encoded(attributes.get());
  ASSERT_GT(der.size(), 2U);
  EXPECT_EQ(der[0], 0x31);  // universal SET
  std::vector<std::uint8_t> digestValue = {0x04, 0x20};
  digestValue.insert(digestValue.end(), digestBytes, digestBytes + 32);
  EXPECT_TRUE(Contains(der, digestValue));
  const std::vector<std::uint8_t> contentType = {0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x01};
  EXPECT_TRUE(Contains(der, contentType));

  // The stack was put in DER order: encoding it again gives the same bytes.
  EXPECT_EQ(Encoded(attributes.get()), der);
  std::vector<std::uint8_t> room(der.size() - 1);
  MutableData tooShort(room.data(), room.size());
  EXPECT_THROW(WriteX509AttributeStack(tooShort, attributes.get()), DataOverflow);
}

TEST_F(X509AttributesTest, IntendedSiteMustMatchExactlyWhenPresent) {
  PKCS7_SIGNER_INFO* signer = Crypto::PKCS7_SIGNER_INFO_new();
  ASSERT_NE(signer, nullptr);
  EXPECT_NO_THROW(CheckIntendedSite(signer, std::string_view("SiteA"), false));
  EXPECT_THROW(CheckIntendedSite(signer, std::string_view("SiteA"), true), IntendedSiteNotPresent);

  AutoX509AttributeStack attributes = NewX509AttributeStack();
  PushX509Attribute(attributes.get(), MakeIntendedSiteAttribute(std::string_view("SiteA")));
  signer->auth_attr = reinterpret_cast<STACK_OF(X509_ATTRIBUTE)*>(attributes.release());
  EXPECT_NO_THROW(CheckIntendedSite(signer, std::string_view("SiteA"), true));
  EXPECT_THROW(CheckIntendedSite(signer, std::string_view("sitea"), false), IntendedSiteDoesNotMatch);
  EXPECT_THROW(CheckIntendedSite(signer, std::string_view("SiteA2"), false), IntendedSiteDoesNotMatch);
  EXPECT_THROW(CheckIntendedSite(nullptr, std::string_view("SiteA"), false), GetORVIntendedSiteFailed);
  Crypto::PKCS7_SIGNER_INFO_free(signer);
}

TEST_F(X509AttributesTest, AttributesCopyAndPushOwnership) {
  AutoX509Attribute attribute = MakeOctetStringAttribute(NID_pkcs9_messageDigest, std::string_view("abc"));
  AutoX509Attribute copy = DuplicateX509Attribute(attribute.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), attribute.get());
  AutoX509AttributeStack stack = NewX509AttributeStack();
  PushX509Attribute(stack.get(), std::move(attribute));
  PushX509Attribute(stack.get(), std::move(copy));
  EXPECT_EQ(Crypto::OPENSSL_sk_num(reinterpret_cast<stack_st*>(stack.get())), 2);
  EXPECT_THROW(PushX509Attribute(nullptr, MakeContentTypeAttribute(NID_pkcs7_data)), X509_ATTRIBUTE_push_Failed);
}

}  // namespace
