#include "Shared/Portable/MIME/MessageWriter.h"

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/WriteMessageHeader.h"
#include "Shared/Portable/Net/URLCharacterSets.h"
#include "Shared/Portable/Net/URLEncoder.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "tests/Shared/Portable/MIME/MessageRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace {

// The bytes a message written by `write` comes out as, lines joined by CR LF.
std::string Written(const std::function<void(MessageReceiver&)>& write) {
  std::string bytes;
  StringReceiver sink(bytes);
  LineFlattener flattener(ConstData(std::string_view("\r\n")), sink);
  MessageWriter writer(flattener);
  writer.Start(0);
  write(writer);
  writer.End(0);
  return bytes;
}

TEST(MessageWriterTest, FieldsEmptyLineAndBody) {
  const std::string bytes = Written([](MessageReceiver& m) {
    WriteMessageHeader(m, "Subject", "hello");
    WriteMessageHeader(m, "X-Case", "Kept As Given");
    LineReceiver& body = m.Body(0);
    body.Start(0);
    body.ReceiveText(ConstData(std::string_view("body")));
    body.End(0);
  });
  EXPECT_EQ(bytes, "Subject: hello\r\nX-Case: Kept As Given\r\n\r\nbody");
}

TEST(MessageWriterTest, LineBreaksInsideAValueAreFoldedWithATab) {
  struct Case {
    std::string_view value;
    std::string_view written;
  };
  const Case cases[] = {
      {"a\nb", "Name: a\r\n\tb\r\n\r\n"},
      {"a\r\nb\rc\n\rd", "Name: a\r\n\tb\r\n\tc\r\n\td\r\n\r\n"},
      {"a\n", "Name: a\r\n\t\r\n\r\n"},
      {"a\n\nb", "Name: a\r\n\t\r\n\tb\r\n\r\n"},
      {"", "Name: \r\n\r\n"},
  };
  for (const Case& c : cases) {
    const std::string bytes = Written([&](MessageReceiver& m) {
      WriteMessageHeader(m, "Name", ConstData(c.value));
      WriteEmptyMessageBody(m, 0);
    });
    EXPECT_EQ(bytes, c.written) << c.value;
  }
}

TEST(MessageWriterTest, WrittenMessageParsesBack) {
  const std::string bytes = Written([](MessageReceiver& m) {
    WriteMessageHeader(m, "Subject", "two\nlines");
    WriteMessageHeader(m, "Content-Type", "text/plain");
    LineReceiver& body = m.Body(0);
    body.Start(0);
    body.ReceiveText(ConstData(std::string_view("x")));
    body.EndLine({0, 0});
    body.ReceiveText(ConstData(std::string_view("y")));
    body.End(0);
  });
  MessageRecorder recorder;
  MessageMaker maker(recorder);
  LineMaker lines(maker);
  DataReceiver::ReceiveAll(lines, ConstData(bytes));
  EXPECT_EQ(MergeValuePieces(recorder.log),
            "S0H0<subject>{two lines}!/H20H22<content-type>{text/plain}!/H46B50S50[x]|51-53[y]E54M54");
}

TEST(MessageWriterTest, HeaderForms) {
  const IANANamedTextEncoding latin1(UTF8Ref("iso-8859-1"));
  const AutoUString<IANANamedTextEncoding> encoded(UStringRef<IANANamedTextEncoding>("caf\xe9"), latin1);
  URLEncoder encoder(URLPrintableSet());
  const std::string bytes = Written([&](MessageReceiver& m) {
    WriteMessageHeader(m, ConstData(std::string_view("Data-Name")), ConstData(std::string_view("v")));
    WriteMessageHeader(m, "Encoded", encoded);
    WriteMessageHeader(m, "Filtered", ConstData(std::string_view("a%b\x01")), encoder);
    WriteMessageHeader(m, "Content-Type", {ConstData(std::string_view("multipart/x; boundary = ")),
                                           ConstData(std::string_view("\"")), ConstData(std::string_view("B")),
                                           ConstData(std::string_view("\""))});
    WriteMessageHeaderInLocalCodePage(m, "Local", ConstData(std::string_view("caf\xc3\xa9")));
    WriteEmptyMessageBody(m, 0);
  });
  EXPECT_EQ(bytes,
            "Data-Name: v\r\nEncoded: caf\xe9\r\nFiltered: a%25b%01\r\n"
            "Content-Type: multipart/x; boundary = \"B\"\r\nLocal: caf\xe9\r\n\r\n");
}

TEST(MessageWriterTest, OffsetsReachTheReceiver) {
  MessageRecorder recorder;
  WriteMessageHeader(recorder, 7, ConstData(std::string_view("n")), ConstData(std::string_view("v")), 9);
  WriteEmptyMessageBody(recorder, 12);
  recorder.End(12);
  EXPECT_EQ(recorder.log, "H7<n>{v}!/H9B12S12E12M12");
}

}  // namespace
