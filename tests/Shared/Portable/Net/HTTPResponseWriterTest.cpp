#include "Shared/Portable/Net/HTTPResponseWriter.h"

#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The wire: every byte, and how often the stream was started and ended.
class WireRecorder : public DataReceiver {
public:
  void Start() override { ++starts; }
  void Receive(ConstData range) override { bytes.append(range.View()); }
  void End() override { ++ends; }

  std::string bytes;
  int starts = 0;
  int ends = 0;
};

class HTTPResponseWriterTest : public ::testing::Test {
protected:
  HTTPResponseWriterTest() { writer.SetOutput(&wire); }

  WireRecorder wire;
  HTTPResponseWriter writer;
};

TEST_F(HTTPResponseWriterTest, SendsAResponseWithItsLengthByteForByte) {
  SendHTTPResponse(writer, HTTPResponse(200, "hello"));
  EXPECT_EQ(wire.bytes, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello");
  EXPECT_EQ(wire.starts, 1);
  EXPECT_EQ(wire.ends, 1);
  EXPECT_TRUE(writer.HasStarted());
  EXPECT_TRUE(writer.IsComplete());
  EXPECT_THROW(writer.StartBody(), HTTPWriterOutputCannotBeNull);
}

TEST_F(HTTPResponseWriterTest, WritesHeadersSortedAndKeepsTheCallersLength) {
  HTTPResponse response(404, "abc");
  response.AddHeader("b", "2");
  response.AddHeader("A", "1");
  response.AddHeader("content-length", "3");
  SendHTTPResponse(writer, response);
  EXPECT_EQ(wire.bytes, "HTTP/1.1 404 Not Found\r\nA: 1\r\nb: 2\r\ncontent-length: 3\r\n\r\nabc");
  EXPECT_TRUE(writer.IsComplete());
}

TEST_F(HTTPResponseWriterTest, CodeWithoutPhraseKeepsTheSpace) {
  SendHTTPResponse(writer, HTTPResponse(299, ""));
  EXPECT_EQ(wire.bytes, "HTTP/1.1 299 \r\nContent-Length: 0\r\n\r\n");
}

TEST_F(HTTPResponseWriterTest, ChunksABodyWithoutLength) {
  writer.StartResponse(200, "OK");
  HTTPResponseReceiver::ReceiveHeader(writer, "Content-Type", "text/plain");
  DataReceiver& body = writer.StartBody();
  EXPECT_EQ(&body, &writer.GetBodyReceiver());
  body.Start();
  body.Receive(std::string_view("abc"));
  const std::string big(2000, 'x');
  body.Receive(std::string_view(big));
  body.Receive(std::string_view("tail"));
  body.End();
  writer.EndResponse();
  EXPECT_EQ(wire.bytes, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n"
                        "7d3\r\nabc" + big + "\r\n4\r\ntail\r\n0\r\n\r\n");
  EXPECT_EQ(wire.starts, 1);
  EXPECT_EQ(wire.ends, 1);
  EXPECT_TRUE(writer.IsComplete());
}

TEST_F(HTTPResponseWriterTest, EmptyChunkedBodyIsTheLastChunkAlone) {
  writer.StartResponse(200, "OK");
  DataReceiver::ReceiveAll(writer.StartBody(), ConstData());
  writer.EndResponse();
  EXPECT_EQ(wire.bytes, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n");
}

TEST_F(HTTPResponseWriterTest, ShortBodyIsIncomplete) {
  writer.StartResponse(200, "OK");
  HTTPResponseReceiver::ReceiveHeader(writer, "Content-Length", "10");
  DataReceiver::ReceiveAll(writer.StartBody(), std::string_view("12345"));
  writer.EndResponse();
  EXPECT_TRUE(writer.HasStarted());
  EXPECT_FALSE(writer.IsComplete());
}

TEST_F(HTTPResponseWriterTest, MalformedLengthEscapesFromTheValue) {
  writer.StartResponse(200, "OK");
  EXPECT_THROW(HTTPResponseReceiver::ReceiveHeader(writer, "Content-Length", "1x"), NotANumeral);
}

TEST_F(HTTPResponseWriterTest, RefusesToWriteLineBreaksInHeaders) {
  writer.StartResponse(200, "OK");
  EXPECT_THROW(HTTPResponseReceiver::ReceiveHeader(writer, "X-A", "v\r\nInjected: 1"), HTTPHeaderTextInvalid);
  EXPECT_THROW(writer.StartHeader("X-B\nInjected"), HTTPHeaderTextInvalid);
  EXPECT_EQ(wire.bytes.find("Injected"), std::string::npos);
}

TEST(HTTPResponseWriter, WithoutOutputRefusesEverythingButTheEnd) {
  HTTPResponseWriter writer;
  EXPECT_THROW(writer.StartResponse(200, "OK"), HTTPWriterOutputCannotBeNull);
  EXPECT_THROW(writer.StartHeader("A"), HTTPWriterOutputCannotBeNull);
  EXPECT_THROW(writer.EndHeader(), HTTPWriterOutputCannotBeNull);
  EXPECT_THROW(writer.StartBody(), HTTPWriterOutputCannotBeNull);
  EXPECT_NO_THROW(writer.EndResponse());
  EXPECT_FALSE(writer.HasStarted());
  EXPECT_FALSE(writer.IsComplete());
}

}  // namespace
