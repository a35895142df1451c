#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"

#include "Shared/Portable/Codecs/HexDecoder.h"
#include "Shared/Portable/JSON/JSONValue.h"
#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/JSON/ParseJSON.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Text/TextExceptions.h"
#include "Shared/Portable/Text/UStringBuilder.h"
#include "Shared/Portable/XML/FormatError.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string Sha256OfAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string Sha1OfAbc = "a9993e364706816aba3e25717850c26c9cd0d89d";

std::string Bytes(std::initializer_list<unsigned> values) {
  std::string bytes;
  for (unsigned value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

std::string Written(const OpenSSLHashValue& value) {
  std::string bytes;
  StringReceiver receiver(bytes);
  receiver.Start();
  WriteHashValue(receiver, value);
  receiver.End();
  return bytes;
}

OpenSSLHashValue ReadFrom(const std::string& bytes) {
  ConstDataReader reader{ConstData(bytes)};
  return ReadHashValue(reader);
}

TEST(OpenSSLHashValue, ConstructionKeepsBytesAndAlgorithm) {
  const std::string digest(32, '\x11');
  const OpenSSLHashValue byNid(ConstData(digest), HashAlgorithms::SHA256);
  const OpenSSLHashValue byName(ConstData(digest), UTF8Ref("SHA-256"));
  EXPECT_TRUE(byNid.IsSet());
  EXPECT_EQ(byNid.Algorithm(), 672);
  EXPECT_EQ(byNid.AlgorithmName().View(), "sha256");
  EXPECT_EQ(byNid.Bytes().View(), digest);
  EXPECT_EQ(byNid, byName);

  const OpenSSLHashValue noBytes(HashAlgorithms::SHA1);
  EXPECT_FALSE(noBytes.IsSet());
  EXPECT_EQ(noBytes.Algorithm(), 64);

  // Too long for any digest: no bytes, not cut ones.
  const std::string tooLong(65, 'x');
  const OpenSSLHashValue empty(ConstData(tooLong), HashAlgorithms::SHA512);
  EXPECT_EQ(empty.Length(), 0u);
  EXPECT_FALSE(empty == empty);
  const std::string longest(64, 'x');
  EXPECT_EQ(OpenSSLHashValue(ConstData(longest), HashAlgorithms::SHA512).Length(), 64u);
}

TEST(OpenSSLHashValue, UnsupportedAlgorithmsAreRefused) {
  for (int nid : {0, 5, 257, -1}) {
    try {
      OpenSSLHashValue value(ConstData(std::string_view("ab")), nid);
      ADD_FAILURE() << nid;
    } catch (const OpenSSLBadHashValueAlgorithm& e) {
      EXPECT_EQ(e.GetMessage().View(), "Bad OpenSSLHashValue algorithm NID (" + std::to_string(nid) + ")");
    }
  }
  EXPECT_THROW(OpenSSLHashValue(HashAlgorithms::None), OpenSSLBadHashValueAlgorithm);
  EXPECT_THROW(OpenSSLHashValue(ConstData(), UTF8Ref("md4")), OpenSSLBadHashValueAlgorithm);
  EXPECT_THROW(OpenSSLHashValue::FromHex(UTF8Ref("00"), UTF8Ref("pgp-rsa-sha1")), OpenSSLBadHashValueAlgorithm);
}

TEST(OpenSSLHashValue, EqualityNeedsSetValuesOfOneAlgorithm) {
  const std::string digest(20, '\x22');
  const OpenSSLHashValue sha1(ConstData(digest), HashAlgorithms::SHA1);
  const OpenSSLHashValue md5Sized(ConstData(digest.substr(0, 16)), HashAlgorithms::MD5);
  EXPECT_EQ(sha1, OpenSSLHashValue(ConstData(digest), UTF8Ref("sha1")));
  EXPECT_FALSE(sha1 == OpenSSLHashValue(ConstData(digest), HashAlgorithms::SHA224));  // same bytes
  EXPECT_FALSE(sha1 == OpenSSLHashValue(ConstData(digest.substr(1)), HashAlgorithms::SHA1));
  EXPECT_FALSE(md5Sized == OpenSSLHashValue(ConstData(digest.substr(0, 15)), HashAlgorithms::MD5));
  EXPECT_FALSE(OpenSSLHashValue() == OpenSSLHashValue());
  EXPECT_FALSE(OpenSSLHashValue(HashAlgorithms::SHA1) == OpenSSLHashValue(HashAlgorithms::SHA1));
}

TEST(OpenSSLHashValue, UnsetValueHasNoAlgorithm) {
  const OpenSSLHashValue unset;
  EXPECT_FALSE(unset.HasAlgorithm());
  try {
    (void)unset.Algorithm();
    ADD_FAILURE();
  } catch (const OpenSSLNoAlgorithm& e) {
    EXPECT_EQ(e.GetMessage().View(), "No algorithm specified in OpenSSLHashValue.");
  }
}

TEST(OpenSSLHashValue, HexForms) {
  const OpenSSLHashValue value(ConstData(Bytes({0x00, 0xAB})), HashAlgorithms::SHA1);
  EXPECT_EQ(value.ToHex().Ref().View(), "00ab");
  EXPECT_EQ(value.ToHexStdString(), "00ab");

  const OpenSSLHashValue upper = OpenSSLHashValue::FromHex(UTF8Ref("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"),
                                                           UTF8Ref("sha256"));
  EXPECT_EQ(upper.ToHexStdString(), Sha256OfAbc);
  EXPECT_EQ(upper, OpenSSLHashValue::FromHex(UTF8Ref(Sha256OfAbc), HashAlgorithms::SHA256));
  EXPECT_EQ(OpenSSLHashValue::FromHex(UTF8Ref(std::string(128, 'f')), HashAlgorithms::SHA512).Length(), 64u);

  EXPECT_THROW(OpenSSLHashValue::FromHex(UTF8Ref("abc"), HashAlgorithms::SHA1), InvalidHexDigit);
  EXPECT_THROW(OpenSSLHashValue::FromHex(UTF8Ref("ab cd"), HashAlgorithms::SHA1), InvalidHexDigit);
  EXPECT_THROW(OpenSSLHashValue::FromHex(UTF8Ref(std::string(129, 'f')), HashAlgorithms::SHA512), InvalidHexDigit);
  EXPECT_THROW(OpenSSLHashValue::FromHex(UTF8Ref(std::string(130, 'f')), HashAlgorithms::SHA512), DataOverflow);

  const auto optional = OptionalHashValueFromHex(UTF8Ref(Sha1OfAbc), UTF8Ref("SHA1"));
  ASSERT_NE(optional, nullptr);
  EXPECT_EQ(optional->ToHexStdString(), Sha1OfAbc);
  EXPECT_EQ(OptionalHashValueFromHex(UTF8Ref("zz"), UTF8Ref("sha1")), nullptr);
  EXPECT_EQ(OptionalHashValueFromHex(UTF8Ref("00"), UTF8Ref("sha2")), nullptr);
}

TEST(OpenSSLHashValue, BinaryForm) {
  const OpenSSLHashValue sha1 = OpenSSLHashValue::FromHex(UTF8Ref(Sha1OfAbc), HashAlgorithms::SHA1);
  const std::string sha1Bytes = Written(sha1);
  ASSERT_EQ(sha1Bytes.size(), 24u);
  EXPECT_EQ(sha1Bytes.substr(0, 4), Bytes({20, 0, 0, 0}));
  EXPECT_EQ(sha1Bytes.substr(4), sha1.Bytes().View());
  EXPECT_EQ(ReadFrom(sha1Bytes), sha1);

  const OpenSSLHashValue sha256 = OpenSSLHashValue::FromHex(UTF8Ref(Sha256OfAbc), HashAlgorithms::SHA256);
  const std::string sha256Bytes = Written(sha256);
  ASSERT_EQ(sha256Bytes.size(), 44u);
  EXPECT_EQ(sha256Bytes.substr(0, 8), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x20, 0, 0, 0}));
  EXPECT_EQ(sha256Bytes.substr(8, 32), sha256.Bytes().View());
  EXPECT_EQ(sha256Bytes.substr(40), Bytes({0xA0, 0x02, 0, 0}));
  EXPECT_EQ(ReadFrom(sha256Bytes), sha256);

  // A value without bytes keeps its algorithm.
  const OpenSSLHashValue noBytes = ReadFrom(Written(OpenSSLHashValue(HashAlgorithms::SHA384)));
  EXPECT_EQ(noBytes.Algorithm(), HashAlgorithms::SHA384);
  EXPECT_EQ(noBytes.Length(), 0u);

  EXPECT_THROW(Written(OpenSSLHashValue()), OpenSSLNoAlgorithm);
}

TEST(OpenSSLHashValue, MalformedBinaryFormsAreRefused) {
  const std::string marker = Bytes({0xFF, 0xFF, 0xFF, 0xFF});
  const std::string thirtyTwo(32, '\x01');
  EXPECT_THROW(ReadFrom(Bytes({65, 0, 0, 0}) + std::string(65, 'x')), FormatError);
  EXPECT_THROW(ReadFrom(marker + Bytes({65, 0, 0, 0}) + std::string(65, 'x') + Bytes({0xA0, 0x02, 0, 0})), FormatError);
  EXPECT_THROW(ReadFrom(Bytes({20, 0, 0, 0}) + std::string(19, 'x')), NoMoreData);
  EXPECT_THROW(ReadFrom(marker + Bytes({32, 0, 0, 0}) + thirtyTwo + Bytes({0xA0, 0x02})), NoMoreData);
  EXPECT_THROW(ReadFrom(Bytes({20, 0})), NoMoreData);
  try {
    ReadFrom(marker + Bytes({32, 0, 0, 0}) + thirtyTwo + Bytes({0, 0, 0, 0}));
    ADD_FAILURE();
  } catch (const OpenSSLBadHashValueAlgorithm& e) {
    EXPECT_EQ(e.GetMessage().View(), "Bad OpenSSLHashValue algorithm NID (0)");
  }
  try {
    ReadFrom(marker + Bytes({32, 0, 0, 0}) + thirtyTwo + Bytes({0x01, 0x01, 0, 0}));
    ADD_FAILURE();
  } catch (const OpenSSLBadHashValueAlgorithm& e) {
    EXPECT_EQ(e.GetMessage().View(), "Bad OpenSSLHashValue algorithm NID (257)");
  }
}

TEST(OpenSSLHashValue, OptionalBinaryForm) {
  const OpenSSLHashValue sha256 = OpenSSLHashValue::FromHex(UTF8Ref(Sha256OfAbc), HashAlgorithms::SHA256);
  const std::string bytes = Bytes({1}) + Bytes({0}) + Written(sha256) + Bytes({7});
  ConstDataReader reader{ConstData(bytes)};
  EXPECT_EQ(ReadOptionalHashValue(reader), nullptr);
  const auto present = ReadOptionalHashValue(reader);
  ASSERT_NE(present, nullptr);
  EXPECT_EQ(*present, sha256);
  EXPECT_EQ(ReadOptionalHashValue(reader), nullptr);  // any non-zero byte means absent
  EXPECT_THROW(ReadOptionalHashValue(reader), NoMoreData);
}

TEST(OpenSSLHashValue, JSONForm) {
  const OpenSSLHashValue sha1 = OpenSSLHashValue::FromHex(UTF8Ref(Sha1OfAbc), HashAlgorithms::SHA1);
  UStringBuilder<UTF8> out;
  JSONWriter writer(out);
  writer.StartDocument();
  WriteHashValueJSON(writer, sha1);
  writer.EndDocument();
  const std::string text = out.Text().ToStdString();
  EXPECT_EQ(text, R"({"algorithm":"sha1","value":")" + Sha1OfAbc + R"("})");
  EXPECT_EQ(ReadHashValueJSON(ParseJSONText(UTF8Ref(text))), sha1);

  EXPECT_EQ(ReadHashValueJSON(ParseJSONText(UTF8Ref(R"({"value":"00ab","algorithm":"SHA-224"})"))).Algorithm(),
            HashAlgorithms::SHA224);
  EXPECT_THROW(ReadHashValueJSON(ParseJSONText(UTF8Ref(R"({"value":"00ab"})"))), NoSuchJSONValue);
  EXPECT_THROW(ReadHashValueJSON(ParseJSONText(UTF8Ref(R"({"algorithm":"sha1"})"))), NoSuchJSONValue);
}

TEST(OpenSSLHashValue, XMLForm) {
  const struct Case {
    OpenSSLHashValue value;
    const char* written;
  } cases[] = {
      {OpenSSLHashValue(ConstData(Bytes({0x00, 0xAB})), HashAlgorithms::SHA1), R"(<h hashAlgorithm="sha1">00ab</h>)"},
      {OpenSSLHashValue(HashAlgorithms::SHA256), "<h></h>"},
      {OpenSSLHashValue(), "<h></h>"},
  };
  for (const Case& c : cases) {
    UStringBuilder<UTF8> out;
    XMLWriter writer(out, XMLLayout::Compact);
    writer.StartElement("h");
    WriteHashValueXML(writer, c.value);
    writer.EndElement();
    EXPECT_EQ(out.Text().ToStdString(), c.written);
  }
}

}  // namespace
