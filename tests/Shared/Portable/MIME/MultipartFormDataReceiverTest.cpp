#include "Shared/Portable/MIME/MultipartFormDataReceiver.h"

#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MediaTypes.h"
#include "Shared/Portable/MIME/MultipartMaker.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;
using FormParts = MultipartFormDataReceiver::FormParts;

struct Limits {
  std::size_t parts = MultipartFormDataReceiver::DefaultPartLimit;
  std::uint64_t header = FormDataReceiver::DefaultHeaderLimit;
};

// Pushes a body, cut into the given pieces, through the whole reading chain.
FormParts Parse(std::string_view boundary, const std::vector<std::string_view>& pieces, Limits limits = {}) {
  FormParts parts;
  MultipartFormDataReceiver receiver(limits.parts, limits.header);
  receiver.SetTarget(parts);
  MultipartMaker maker;
  LineMaker lines(maker.Init(ConstData(boundary), receiver));
  lines.Start();
  for (std::string_view piece : pieces) lines.Receive(ConstData(piece));
  lines.End();
  return parts;
}

// "name|filename|type code|data" of each part, the data read by its range.
std::vector<std::string> Describe(const FormParts& parts, std::string_view body) {
  std::vector<std::string> described;
  for (const auto& part : parts) {
    EXPECT_LE(part->DataStart(), part->DataEnd());
    EXPECT_LE(part->DataEnd(), body.size());
    described.push_back(std::string(part->Name().View()) + "|" + std::string(part->FileName().View()) + "|" +
                        std::to_string(part->ContentType().MediaSubtype()) + "|" +
                        std::string(body.substr(part->DataStart(), part->DataEnd() - part->DataStart())));
  }
  return described;
}

const std::string formBody =
    "This is the preamble.\r\n"
    "--XyZ\r\n"
    "Content-Disposition: form-data; name=\"field one\"\r\n"
    "\r\n"
    "value 1\r\n"
    "--XyZ\r\n"
    "content-DISPOSITION: form-data;\r\n"
    "  name=\"upload\"; filename=\"report.txt\"\r\n"
    "X-Other: ignored\r\n"
    "Content-Type: application/octet-stream\r\n"
    "\r\n"
    "line a\r\n"
    "line b\r\n"
    "\r\n"
    "--XyZ\r\n"
    "Content-Disposition: form-data; name=empty\r\n"
    "\r\n"
    "--XyZ\r\n"
    "Content-Disposition: form-data; name=\"bin\"; filename=\"../../etc/passwd\"\r\n"
    "Content-Type: image/png\r\n"
    "\r\n"
    "\x00\x01\n\r\xff--XyZ\r\n"s
    "--XyZ--\r\n"
    "epilogue\r\n"
    "--XyZ\r\n"
    "Content-Disposition: form-data; name=\"after the end\"\r\n";

const std::vector<std::string> formParts = {
    "field one||0|value 1",
    "upload|report.txt|" + std::to_string(MediaTypes::ApplicationOctetStream) + "|line a\r\nline b\r\n",
    "empty||0|",
    // The file name is reported as sent; the data keeps its bytes and breaks.
    "bin|../../etc/passwd|" + std::to_string(MediaTypes::Image * MediaTypes::SubtypesPerType + 7) +
        "|\x00\x01\n\r\xff--XyZ"s,
};

TEST(MultipartFormDataReceiverTest, EachPartGivesItsNamesTypeAndDataRange) {
  EXPECT_EQ(Describe(Parse("XyZ", {formBody}), formBody), formParts);
}

TEST(MultipartFormDataReceiverTest, EverySplitIntoTwoPushesGivesTheSameParts) {
  for (std::size_t cut = 0; cut <= formBody.size(); ++cut) {
    const std::string_view body(formBody);
    EXPECT_EQ(Describe(Parse("XyZ", {body.substr(0, cut), body.substr(cut)}), formBody), formParts)
        << "cut at " << cut;
  }
}

TEST(MultipartFormDataReceiverTest, RecordsAreAppendedToTheCallersList) {
  FormParts parts;
  parts.push_back(std::make_unique<FormDataReceiver>());
  MultipartFormDataReceiver receiver;
  receiver.SetTarget(parts);
  MultipartMaker maker;
  LineMaker lines(maker.Init(ConstData("XyZ"), receiver));
  DataReceiver::ReceiveAll(lines, ConstData(formBody));
  EXPECT_EQ(parts.size(), 1 + formParts.size());
}

struct BodyCase {
  std::string_view name;
  std::string body;
  std::vector<std::string> parts;
};

const BodyCase oddBodies[] = {
    {"no delimiter line: no part", "--Xy\r\n -XyZ\r\nContent-Disposition: form-data; name=a\r\n\r\nx\r\n", {}},
    {"no closing line: the last part runs to the end",
     "--XyZ\r\nContent-Disposition: form-data; name=a\r\n\r\nx\r\n",
     {"a||0|x\r\n"}},
    {"no empty line: an empty body at the end", "--XyZ\r\nContent-Disposition: form-data; name=a\r\n--XyZ--", {"a||0|"}},
    {"no disposition: no names", "--XyZ\r\n\r\nx\r\n--XyZ--", {"||0|x"}},
    {"an empty body", "", {}},
};

TEST(MultipartFormDataReceiverTest, OddBodies) {
  for (const BodyCase& c : oddBodies) EXPECT_EQ(Describe(Parse("XyZ", {c.body}), c.body), c.parts) << c.name;
}

TEST(MultipartFormDataReceiverTest, AMalformedFieldValueAbortsTheBody) {
  for (std::string_view header : {"Content-Disposition: form-data; name=\x01", "Content-Type: text/plain, text/html"}) {
    const std::string body = "--XyZ\r\n" + std::string(header) + "\r\n\r\nx\r\n--XyZ--\r\n";
    EXPECT_THROW(Parse("XyZ", {body}), InvalidMIMEData) << header;
  }
}

std::string PartWithHeader(std::string_view header) {
  return "--XyZ\r\n" + std::string(header) + "\r\n\r\nx\r\n--XyZ--\r\n";
}

TEST(MultipartFormDataReceiverTest, AHeaderSectionMayReachTheLimitButNotPassIt) {
  const std::string header = "Content-Disposition: form-data; name=\"a\"";
  const std::uint64_t section = header.size() + 4;  // with its break and the empty line
  EXPECT_EQ(Describe(Parse("XyZ", {PartWithHeader(header)}, {.header = section}), PartWithHeader(header)),
            std::vector<std::string>{"a||0|x"});
  EXPECT_THROW(Parse("XyZ", {PartWithHeader(header)}, {.header = section - 1}), FormDataHeaderTooLarge);
}

TEST(MultipartFormDataReceiverTest, OverlongHeaderSectionsAreRefusedWhileTheyArrive) {
  const std::string longText(2 * FormDataReceiver::DefaultHeaderLimit, 'n');
  std::string manyFields;
  for (int i = 0; i < 2000; ++i) manyFields += "X-Field: some text\r\n";
  const std::string cases[] = {
      "Content-Disposition: form-data; filename=\"" + longText + "\"",
      "Content-Type: text/plain; charset=\"" + longText + "\"",
      "X-Ignored: " + longText,
      manyFields + "Content-Disposition: form-data; name=a",
  };
  for (const std::string& header : cases) {
    // Pushed in pieces of 100 bytes, the body is refused before the piece
    // that ends the header section.
    const std::string body = PartWithHeader(header);
    const std::size_t sectionEnd = body.find("\r\n\r\n") + 4;
    FormParts parts;
    MultipartFormDataReceiver receiver;
    receiver.SetTarget(parts);
    MultipartMaker maker;
    LineMaker lines(maker.Init(ConstData("XyZ"), receiver));
    lines.Start();
    std::size_t pushed = 0;
    EXPECT_THROW(
        for (; pushed < body.size(); pushed += 100) lines.Receive(ConstData(std::string_view(body).substr(pushed, 100))),
        FormDataHeaderTooLarge)
        << header.substr(0, 40);
    EXPECT_LT(pushed + 100, sectionEnd) << header.substr(0, 40);
  }
}

TEST(MultipartFormDataReceiverTest, PartsBeyondTheLimitAreRefused) {
  std::string body;
  for (int i = 0; i < 3; ++i) body += "--XyZ\r\nContent-Disposition: form-data; name=f\r\n\r\nx\r\n";
  body += "--XyZ--\r\n";
  EXPECT_EQ(Parse("XyZ", {body}, {.parts = 3}).size(), 3u);
  EXPECT_THROW(Parse("XyZ", {body}, {.parts = 2}), TooManyFormDataParts);
}

}  // namespace
