#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"

#include "Shared/Portable/Codecs/Base64Decoder.h"
#include "Shared/Portable/Text/TextExceptions.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1SetTemplates.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"

#include <gtest/gtest.h>

#include <openssl/asn1.h>

#include <string>
#include <vector>

namespace {

class AutoX509StackTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void TearDown() override { Crypto::ERR_clear_error(); }

  static AutoX509Stack Chain() {
    const std::string pem = TestPKI::ReadFile(TestPKI::ChainPath());
    AutoBIO bio = NewMemoryBIO(ConstData(pem));
    return ReadX509StackPEM(bio.get());
  }
};

std::string CommonName(X509* certificate) { return std::string(SubjectCommonName(certificate).View()); }

std::vector<std::uint8_t> StackDER(const AutoX509Stack& stack) {
  std::vector<std::uint8_t> der(X509StackDERSize(stack.Get()));
  MutableData output(der.data(), der.size());
  WriteX509StackDER(stack.Get(), output);
  EXPECT_EQ(output.begin, der.data() + der.size());
  return der;
}

TEST_F(AutoX509StackTest, ReadsEveryPEMCertificateUpToTheFirstThatIsNotOne) {
  AutoX509Stack chain = Chain();
  ASSERT_EQ(chain.Count(), 4);
  EXPECT_EQ(CommonName(chain.At(0).get()), "Test Operator");
  EXPECT_EQ(CommonName(chain.At(3).get()), "Test Root");

  const std::string oneThenText = TestPKI::ReadFile(TestPKI::CertificatePath("site")) + "trailing words\n";
  AutoBIO bio = NewMemoryBIO(ConstData(oneThenText));
  EXPECT_EQ(ReadX509StackPEM(bio.get()).Count(), 1);
  AutoBIO text = NewMemoryBIO(ConstData(std::string_view("no certificate")));
  EXPECT_THROW(ReadX509StackPEM(text.get()), PEMReadX509Failed);
}

TEST_F(AutoX509StackTest, CertificatesTakenOutOutliveTheStackAndIndexesAreChecked) {
  AutoX509 root;
  {
    AutoX509Stack chain = Chain();
    root = chain.At(3);
    EXPECT_THROW(chain.At(4), InvalidIndexForX509Stack);
    EXPECT_THROW(chain.At(-1), InvalidIndexForX509Stack);
  }
  EXPECT_EQ(CommonName(root.get()), "Test Root");
}

TEST_F(AutoX509StackTest, PushUniqueComparesContentAndUnionSortsDistinctCertificates) {
  AutoX509Stack chain = Chain();
  AutoX509 siteCopy = DuplicateX509(chain.At(1).get());
  AutoX509Stack stack;
  EXPECT_TRUE(stack.PushUnique(chain.At(1).get()));
  EXPECT_FALSE(stack.PushUnique(siteCopy.get()));
  EXPECT_EQ(stack.Count(), 1);

  AutoX509Stack doubled(chain.Get(), chain.Get());
  ASSERT_EQ(doubled.Count(), 8);
  AutoX509Stack distinct = AutoX509Stack::Union(doubled.Get(), chain.Get());
  ASSERT_EQ(distinct.Count(), 4);
  for (int i = 1; i < distinct.Count(); ++i)
    EXPECT_LT(Crypto::X509_cmp(distinct.At(i - 1).get(), distinct.At(i).get()), 0);
  EXPECT_EQ(AutoX509Stack::Union(nullptr, nullptr).Count(), 0);
}

TEST_F(AutoX509StackTest, FindsTheFirstIssuerOnTheStack) {
  AutoX509Stack chain = Chain();
  AutoX509 operatorCertificate = chain.At(0);
  EXPECT_EQ(CommonName(chain.FindIssuer(operatorCertificate.get())), "Test Site");
  AutoX509 root = chain.At(3);
  EXPECT_EQ(CommonName(chain.FindIssuer(root.get())), "Test Root");  // self-issued

  AutoX509 noskid = TestPKI::LoadCertificate("noskid");
  EXPECT_EQ(CommonName(chain.FindIssuer(noskid.get())), "Test Registrar");
  AutoX509Stack rootOnly;
  rootOnly.Push(root.get());
  EXPECT_THROW(rootOnly.FindIssuer(noskid.get()), FindIssuerCertificateFailed);
  EXPECT_THROW(rootOnly.FindIssuer(nullptr), FindIssuerCertificateFailed);
}

TEST_F(AutoX509StackTest, SetFormIsTaggedOneAndSortedWhateverTheStackOrder) {
  AutoX509Stack chain = Chain();
  AutoX509Stack reversed;
  for (int i = chain.Count() - 1; i >= 0; --i) reversed.Push(chain.At(i).get());
  const std::vector<std::uint8_t> der = StackDER(chain);
  ASSERT_GT(der.size(), 4U);
  EXPECT_EQ(der[0], 0xA1);  // [1] IMPLICIT, constructed
  EXPECT_EQ(der, StackDER(reversed));

  AutoX509Stack back = X509StackFromDER(ConstData(der.data(), der.size()));
  ASSERT_EQ(back.Count(), 4);
  EXPECT_EQ(StackDER(back), der);

  std::vector<std::uint8_t> room(der.size() - 1);
  MutableData tooShort(room.data(), room.size());
  EXPECT_THROW(WriteX509StackDER(chain.Get(), tooShort), DataOverflow);
  std::vector<std::uint8_t> universalSet = der;
  universalSet[0] = 0x31;
  EXPECT_THROW(X509StackFromDER(ConstData(universalSet.data(), universalSet.size())), ReadX509StackFailed);
  EXPECT_THROW(X509StackFromDER(ConstData(der.data(), der.size() - 10)), ReadX509StackFailed);

  const std::uint8_t empty[] = {0xA1, 0x00};
  EXPECT_EQ(X509StackFromDER(ConstData(empty, sizeof empty)).Count(), 0);
}

TEST_F(AutoX509StackTest, CRLSetTemplateReadsAndWritesTheSameForm) {
  // The PEM body of the registrar's CRL is its DER encoding in base64.
  std::string pem = TestPKI::ReadFile(TestPKI::Path("registrar.crl"));
  const auto begin = pem.find('\n') + 1;
  const auto end = pem.find("-----END");
  const std::vector<std::uint8_t> crl = Base64DecodeBytes(UTF8Ref(std::string_view(pem).substr(begin, end - begin)));
  ASSERT_GT(crl.size(), 128U);
  ASSERT_LT(crl.size(), 65536U);
  std::vector<std::uint8_t> set = {0xA1, 0x82, static_cast<std::uint8_t>(crl.size() >> 8),
                                   static_cast<std::uint8_t>(crl.size())};
  set.insert(set.end(), crl.begin(), crl.end());

  const unsigned char* cursor = set.data();
  ASN1_VALUE* stack = Crypto::ASN1_item_d2i(nullptr, &cursor, static_cast<long>(set.size()), CRLSetItem());
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(Crypto::OPENSSL_sk_num(reinterpret_cast<stack_st*>(stack)), 1);
  unsigned char* encoded = nullptr;
  const int length = Crypto::ASN1_item_i2d(stack, &encoded, CRLSetItem());
  ASSERT_EQ(length, static_cast<int>(set.size()));
  EXPECT_EQ(std::vector<std::uint8_t>(encoded, encoded + length), set);
  std::free(encoded);
  Crypto::OPENSSL_sk_pop_free(reinterpret_cast<stack_st*>(stack),
                              [](void* list) { Crypto::X509_CRL_free(static_cast<X509_crl_st*>(list)); });
}

}  // namespace
