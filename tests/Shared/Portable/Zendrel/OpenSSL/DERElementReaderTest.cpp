#include "Shared/Portable/Zendrel/OpenSSL/DERElementReader.h"

#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Text/TextExceptions.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1OctetString.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <openssl/asn1.h>

#include <string>
#include <vector>

namespace {

class DERElementReaderTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void TearDown() override { Crypto::ERR_clear_error(); }
};

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> bytes;
  for (int value : values) bytes.push_back(static_cast<std::uint8_t>(value));
  return bytes;
}

std::vector<std::uint8_t> ReadElement(const std::vector<std::uint8_t>& input) {
  ConstDataReader reader(ConstData(input.data(), input.size()));
  DERElementBuffer element;
  ReadDERElement(reader, element);
  const ConstData filled = element.Filled();
  return std::vector<std::uint8_t>(filled.begin, filled.end);
}

TEST_F(DERElementReaderTest, ReadsWholeElementsOneAtATime) {
  const auto oid = Bytes({0x06, 0x03, 0x55, 0x04, 0x03});
  auto stream = oid;
  stream.push_back(0x02);
  stream.push_back(0x01);
  stream.push_back(0x05);
  ConstDataReader reader(ConstData(stream.data(), stream.size()));
  DERElementBuffer first;
  ReadDERElement(reader, first);
  EXPECT_EQ(std::vector<std::uint8_t>(first.Filled().begin, first.Filled().end), oid);

  // A high tag number, and content beyond the 512 bytes held in place.
  std::vector<std::uint8_t> large = Bytes({0x9F, 0x81, 0x01, 0x82, 0x03, 0x00});
  large.resize(large.size() + 0x300, 0x33);
  EXPECT_EQ(ReadElement(large), large);
}

TEST_F(DERElementReaderTest, RefusesLengthsItCannotTake) {
  const std::vector<std::uint8_t> refused[] = {
      Bytes({0x04, 0x80, 0x00, 0x00}),                    // indefinite
      Bytes({0x04, 0x85, 0x00, 0x00, 0x00, 0x00, 0x01}),  // five length octets
      Bytes({0x04, 0x84, 0x7F, 0xFF, 0xFF, 0xFF}),        // more than any element may hold
  };
  for (const auto& input : refused) EXPECT_THROW(ReadElement(input), ASN1Decode_Failed);
  EXPECT_THROW(ReadElement(Bytes({0x04, 0x05, 0x01})), NoMoreData);
  EXPECT_THROW(ReadElement(Bytes({0x04})), NoMoreData);

  std::vector<std::uint8_t> longTag = {0x1F};
  longTag.insert(longTag.end(), 600, 0x81);
  EXPECT_THROW(ReadElement(longTag), DataOverflow);
  EXPECT_EQ(ReadDERLengthOnly(*std::make_unique<ConstDataReader>(ConstData("\x82\x01\x00", 3))), 256U);
}

TEST_F(DERElementReaderTest, DecodesAndEncodesSmallValues) {
  const auto integerDER = Bytes({0x02, 0x02, 0x01, 0x00});
  ConstDataReader reader(ConstData(integerDER.data(), integerDER.size()));
  ASN1_INTEGER* integer = nullptr;
  ReadASN1Integer(reader, integer);
  ASSERT_NE(integer, nullptr);
  EXPECT_EQ(Crypto::ASN1_INTEGER_get(integer), 256);
  EXPECT_EQ(EncodeASN1Integer(integer), integerDER);
  Crypto::ASN1_INTEGER_free(integer);

  const auto oidDER = Bytes({0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x01});  // pkcs7-data
  ConstDataReader oidReader(ConstData(oidDER.data(), oidDER.size()));
  ASN1_OBJECT* object = nullptr;
  ReadObjectIdentifier(oidReader, object);
  EXPECT_EQ(Crypto::OBJ_obj2nid(object), 21);
  EXPECT_EQ(EncodeObjectIdentifier(object), oidDER);
  Crypto::ASN1_OBJECT_free(object);

  const auto notAnInteger = Bytes({0x04, 0x01, 0x00});
  ConstDataReader wrong(ConstData(notAnInteger.data(), notAnInteger.size()));
  ASN1_INTEGER* none = nullptr;
  EXPECT_THROW(ReadASN1Integer(wrong, none), ASN1Decode_Failed);
  EXPECT_EQ(none, nullptr);

  const auto emptySet = Bytes({0x31, 0x00});
  ConstDataReader setReader(ConstData(emptySet.data(), emptySet.size()));
  RecipientInfoStack* recipients = nullptr;
  ReadRecipientInfoSet(setReader, recipients);
  ASSERT_NE(recipients, nullptr);
  EXPECT_EQ(EncodeRecipientInfoSet(recipients), emptySet);
  Crypto::OPENSSL_sk_free(reinterpret_cast<stack_st*>(recipients));
}

TEST_F(DERElementReaderTest, OctetStringsHoldTheirBytes) {
  AutoASN1OctetString string = MakeASN1OctetString(ConstData(std::string_view("site name")));
  AutoASN1OctetString copy = DuplicateASN1OctetString(string.get());
  SetASN1OctetString(string.get(), ConstData(std::string_view("other")));
  EXPECT_EQ(ASN1StringBytes(copy.get()).View(), "site name");
  EXPECT_EQ(ASN1StringBytes(string.get()).View(), "other");
  EXPECT_TRUE(ASN1StringBytes(nullptr).Empty());
  SetASN1OctetString(string.get(), ConstData());
  EXPECT_TRUE(ASN1StringBytes(string.get()).Empty());
}

}  // namespace
