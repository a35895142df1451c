#include "Shared/Portable/MIME/ContentTypeReceiver.h"

#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

void Parse(ContentTypeReceiver& receiver, std::string_view value) {
  StructuredFieldMaker maker(receiver);
  DataReceiver::ReceiveAll(maker, ConstData(value));
}

struct TypeCase {
  std::string_view value;
  std::uint32_t mediaType;
  std::uint32_t code;
};

const TypeCase typeCases[] = {
    {"text/plain", MediaTypes::Text, MediaTypes::TextPlain},
    {"TEXT/HTML", MediaTypes::Text, 3},
    {"text/x-unknown", MediaTypes::Text, 7},
    {"image/png", MediaTypes::Image, 4103},
    {"video/mpeg", MediaTypes::Video, 12288},
    {"video/x-mpeg", MediaTypes::Video, 12288},
    {"application/octet-stream", MediaTypes::Application, MediaTypes::ApplicationOctetStream},
    {"application/pkcs7-signature", MediaTypes::Application, MediaTypes::ApplicationPKCS7Signature},
    {"application/x-pkcs7-signature", MediaTypes::Application, MediaTypes::ApplicationPKCS7Signature},
    {"application/x-orvane-ovastinstructions", MediaTypes::Application, 16430},
    {"application/json", MediaTypes::Application, 16431},
    {"multipart/signed", MediaTypes::Multipart, MediaTypes::MultipartSigned},
    {"multipart/digest", MediaTypes::Multipart, MediaTypes::MultipartDigest},
    {"multipart/form-data; boundary=x", MediaTypes::Multipart, MediaTypes::MultipartFormData},
    {"multipart/x-directory2", MediaTypes::Multipart, MediaTypes::MultipartDirectory2},
    {"multipart/other", MediaTypes::Multipart, 20494},
    {"message/rfc822", MediaTypes::Message, MediaTypes::MessageRFC822},
    {"message/delivery-status", MediaTypes::Message, 24581},
    {"foo/bar", MediaTypes::OtherType, MediaTypes::Unknown},
    {"multipart", MediaTypes::Multipart, MediaTypes::TextPlain},  // a type alone keeps the default subtype
    {"text/html (a comment) ; charset=x", MediaTypes::Text, 3},
    {" ( lead ) image / gif ", MediaTypes::Image, 4097},
};

TEST(ContentTypeReceiverTest, MediaTypeCodes) {
  for (const TypeCase& c : typeCases) {
    ContentTypeReceiver receiver;
    Parse(receiver, c.value);
    EXPECT_EQ(receiver.MediaType(), c.mediaType) << c.value;
    EXPECT_EQ(receiver.MediaSubtype(), c.code) << c.value;
  }
}

TEST(ContentTypeReceiverTest, Parameters) {
  ContentTypeReceiver receiver;
  Parse(receiver, "Multipart/Signed; Boundary=AbC; micalg=sha1");
  EXPECT_EQ(receiver.MediaSubtype(), MediaTypes::MultipartSigned);
  EXPECT_EQ(receiver.Boundary().View(), "AbC");
  EXPECT_EQ(receiver.Micalg(), (std::set<int>{HashAlgorithms::SHA1}));
  EXPECT_EQ(receiver.Charset().View(), "iso-8859-1");

  Parse(receiver, "multipart/signed; boundary=\"A\\bC\"; protocol=\"application/pkcs7-signature\"; "
                  "micalg=\"sha-256, SHA1\"; type=\"Text/X\"; other=1");
  EXPECT_EQ(receiver.Boundary().View(), "AbC");
  EXPECT_EQ(receiver.Protocol().View(), "application/pkcs7-signature");
  EXPECT_EQ(receiver.TypeParameter().View(), "Text/X");
  EXPECT_EQ(receiver.Micalg(), (std::set<int>{HashAlgorithms::SHA1, HashAlgorithms::SHA256}));

  Parse(receiver, "text/plain; charset=UTF-8");
  EXPECT_EQ(receiver.Charset().View(), "utf-8");
  EXPECT_TRUE(receiver.Boundary().Empty()) << "a new value forgets the old parameters";
  EXPECT_TRUE(receiver.Micalg().empty());
}

TEST(ContentTypeReceiverTest, OverlongValuesAreCut) {
  ContentTypeReceiver receiver;
  const std::string boundary(100, 'b');
  const std::string charset(60, 'c');
  Parse(receiver, "multipart/mixed; boundary=" + boundary + "; charset=" + charset);
  EXPECT_EQ(receiver.Boundary().View(), boundary.substr(0, ContentTypeReceiver::BoundaryCapacity));
  EXPECT_EQ(receiver.Charset().View(), charset.substr(0, ContentTypeReceiver::CharsetCapacity));
}

TEST(ContentTypeReceiverTest, OtherSpecialsAreRefused) {
  for (std::string_view value : {"text/plain, text/html", "text/plain; a@b", "text/plain:", "text/<x>"}) {
    ContentTypeReceiver receiver;
    EXPECT_THROW(Parse(receiver, value), InvalidMIMEData) << value;
  }
}

TEST(ContentTypeReceiverTest, ResetSetsTheTypeOfAMessageThatNamesNone) {
  ContentTypeReceiver receiver;
  Parse(receiver, "multipart/mixed; boundary=x");
  receiver.Reset(MediaTypes::MessageRFC822);
  EXPECT_EQ(receiver.MediaType(), MediaTypes::Message);
  EXPECT_EQ(receiver.MediaSubtype(), MediaTypes::MessageRFC822);
  EXPECT_TRUE(receiver.Boundary().Empty());
  // A parsed value starts again from text/plain.
  Parse(receiver, "text/html");
  EXPECT_EQ(receiver.MediaSubtype(), 3u);
}

}  // namespace

namespace {

// MIME tokens hold "."; browsers send such types for office documents, and
// boundaries often carry dots too.
TEST(ContentTypeReceiverTest, TokensWithDots) {
  ContentTypeReceiver excel;
  Parse(excel, "application/vnd.ms-excel");
  ContentTypeReceiver alias;
  Parse(alias, "application/x-excel");
  EXPECT_EQ(excel.MediaType(), MediaTypes::Application);
  EXPECT_EQ(excel.MediaSubtype(), alias.MediaSubtype());

  ContentTypeReceiver wordperfect;
  Parse(wordperfect, "application/wordperfect5.1");
  ContentTypeReceiver unknown;
  Parse(unknown, "application/x-not-in-the-table");
  EXPECT_NE(wordperfect.MediaSubtype(), unknown.MediaSubtype());

  ContentTypeReceiver openXML;
  EXPECT_NO_THROW(Parse(openXML, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
  EXPECT_EQ(openXML.MediaType(), MediaTypes::Application);

  ContentTypeReceiver multipart;
  Parse(multipart, "multipart/form-data; boundary=part.0.123");
  EXPECT_EQ(multipart.Boundary().View(), "part.0.123");
}

}  // namespace
