#include "Shared/Portable/Zendrel/HTTP/HeaderHandler.h"

#include "Shared/Portable/Zendrel/HTTP/HTTPRequestOptions.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequester.h"
#include "Shared/Portable/Zendrel/HTTP/HeaderHandlerResponseReceiver.h"
#include "Shared/Portable/Zendrel/HTTP/HttpHandlerBase.h"
#include "Shared/Portable/Zendrel/HTTP/HttpHandlerResponseReceiver.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Zendrel/HTTP/LoopbackHTTPServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string Version = BuildVersionText().ToStdString();

TEST(HeaderHandler, AgentTextJoinsTheSystemValue) {
  struct Case {
    std::optional<std::string> system;
    std::string expected;
  };
  const Case cases[] = {
      {std::nullopt, "(Relay " + Version + ")"},
      {std::string(), "(Relay " + Version + ")"},
      {std::string("Mozilla/4.0 (compatible; MSIE 7.0)"), "(Relay " + Version + ")"},
      {std::string("Mozilla/4.0 (compatible; MSIE 7.0) extra!"),
       // The text behind ")" keeps its own blank after the one put in front.
       "Mozilla/4.0 (compatible; MSIE 7.0; Relay " + Version + ")  extra"},
      {std::string("A (b)c"), "A (b; Relay " + Version + ")"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ComposeUserAgentText(UTF8Ref("Relay"), c.system).ToStdString(), c.expected) << c.system.value_or("-");
}

TEST(HeaderHandler, WritesThrottleHeadersOnlyWhenAskedAndAlwaysTheAgent) {
  HeaderHandler handler(nullptr, UTF8Ref("Gatherer"));
  handler.throttleGroup.Assign(UTF8Ref("group"));
  HTTPHeaderMap quiet;
  handler.WriteRequestHeaders(quiet);
  EXPECT_TRUE(quiet.Find(UTF8Ref("x-orv-download-throttlegroup")).AtEnd());
  EXPECT_TRUE(quiet.Find(UTF8Ref("x-orv-download-bytespersecond")).AtEnd());
  EXPECT_FALSE(quiet.FindFirst(UTF8Ref("user-agent")).Empty());

  handler.bytesPerSecond = 2048;
  handler.dynamicEnabled = true;
  handler.dynamicMaxBytesPerSecond = 9000;
  handler.dynamicMinBytesPerSecond = 10;
  handler.dynamicPercentage = 40;
  std::string head;
  handler.WriteRequestHead(head);
  const HTTPHeaderMap parsed = ParseHTTPHeaders(UTF8Ref(head + "\r\n"));
  EXPECT_EQ(parsed.FindFirst(UTF8Ref("x-orv-download-bytespersecond")).ToStdString(), "2048");
  EXPECT_EQ(parsed.FindFirst(UTF8Ref("x-orv-download-throttlegroup")).ToStdString(), "group");
  EXPECT_EQ(parsed.FindFirst(UTF8Ref("x-orv-dynamic-enabled")).ToStdString(), "1");
  EXPECT_EQ(parsed.FindFirst(UTF8Ref("x-orv-dynamic-maxbytespersecond")).ToStdString(), "9000");
  EXPECT_EQ(parsed.FindFirst(UTF8Ref("x-orv-dynamic-minbytespersecond")).ToStdString(), "10");
  EXPECT_EQ(parsed.FindFirst(UTF8Ref("x-orv-dynamic-percentage")).ToStdString(), "40");
  EXPECT_NE(parsed.FindFirst(UTF8Ref("user-agent")).ToStdString().find("Gatherer " + Version), std::string::npos);
}

TEST(HeaderHandler, AThrottleGroupWithALineBreakIsRefused) {
  HeaderHandler handler(nullptr, UTF8Ref("a"));
  handler.bytesPerSecond = 1;
  handler.throttleGroup.Assign(UTF8Ref("g\nX-Injected: 1"));
  std::string head;
  EXPECT_THROW(handler.WriteRequestHead(head), HTTPHeaderTextInvalid);
  EXPECT_TRUE(head.empty());
}

TEST(HeaderHandler, ParsesStatusLengthAndBackChannelFromTheHead) {
  struct Case {
    const char* head;
    std::uint32_t status;
    std::uint64_t length;
    bool invalid;
    bool backChannel;
    std::vector<std::uint64_t> reported;
  };
  const Case cases[] = {
      {"http/1.0 200 OK\r\ncontent-length:  1234\r\nx-orv-sendbackchannel: 1\r\n\r\n", 200, 1234, false, true, {1234}},
      {"http/1.0 206 Partial\r\nContent-Length: 77\r\n\r\n", 206, 77, false, false, {77}},
      {"http/1.0 200 OK\r\ncontent-length: 0\r\n\r\n", 200, 0, true, false, {}},
      {"http/1.0 200 OK\r\ncontent-length: 12x\r\n\r\n", 200, 0, true, false, {}},
      {"garbage\r\nx: y\r\n\r\n", 999, 55, false, false, {}},
      {"http/1.0 404 Missing\r\n\r\n", 404, 55, false, false, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint64_t> reported;
    HeaderHandler handler([&](std::uint64_t length) { reported.push_back(length); }, UTF8Ref("a"));
    // A previous answer: the status and length stay when the head says nothing of them.
    handler.ParseResponseHead(UTF8Ref("http/1.0 999 Old\r\ncontent-length: 55\r\nx-orv-sendbackchannel: 1\r\n\r\n"));
    reported.clear();
    handler.ParseResponseHead(UTF8Ref(std::string_view(c.head)));
    EXPECT_EQ(handler.GetStatusCode(), c.status) << c.head;
    EXPECT_EQ(handler.GetContentLength(), c.length) << c.head;
    EXPECT_EQ(handler.IsLengthInvalid(), c.invalid) << c.head;
    EXPECT_EQ(handler.IsBackChannelOffered(), c.backChannel) << c.head;
    EXPECT_EQ(reported, c.reported) << c.head;
  }
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HeaderHandlerResponseReceiver, StoresTheBodyAndHandsTheHeadToTheHandler) {
  TemporaryDirectory directory;
  LoopbackHTTPServer server;
  server.Serve({{"HTTP/1.1 200 Fine\r\nX-Orv-SendBackChannel: 1\r\nContent-Length: 5\r\n\r\nbytes"}});
  HeaderHandler handler(nullptr, UTF8Ref("Gatherer"));
  handler.bytesPerSecond = 100;
  std::string head;
  handler.WriteRequestHead(head);
  const HTTPHeaderMap headers = ParseHTTPHeaders(UTF8Ref(head + "\r\n"));
  HeaderHandlerResponseReceiver receiver(handler, directory.Location("body.bin"));
  HTTPRequester requester;
  const HTTPRequestOptions options;
  requester.Get(UTF8Ref(server.URL("/file")), receiver, headers, nullptr, 0, 1, options);
  server.Stop();

  EXPECT_EQ(handler.GetStatusCode(), 200u);
  EXPECT_EQ(handler.GetContentLength(), 5u);
  EXPECT_TRUE(handler.IsBackChannelOffered());
  EXPECT_EQ(receiver.BodyLength(), 5u);
  EXPECT_TRUE(receiver.HeadText().starts_with("http/1.0 200 Fine\r\n"));
  EXPECT_EQ(Read(directory.Join("body.bin")), "bytes");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].head.find("x-orv-download-bytespersecond: 100\r\n"), std::string::npos);
}

class RecordingHandler : public HttpHandlerBase {
public:
  void ReceiveHead(UTF8Ref head) override { events.push_back("head " + head.ToStdString()); }
  void ReceiveStatus(std::int32_t code, UTF8Ref phrase) override {
    events.push_back("status " + std::to_string(code) + " " + phrase.ToStdString());
  }
  void ReceiveContentLength(std::uint64_t length) override { events.push_back("length " + std::to_string(length)); }
  void BeginBody() override { events.push_back("begin"); }
  void BodyStart() override { events.push_back("start"); }
  void BodyReceive(ConstData range) override { events.push_back("data " + std::string(range.View())); }
  void BodyEnd() override { events.push_back("end"); }

  std::vector<std::string> events;
};

TEST(HttpHandlerResponseReceiver, FeedsTheHandlerEventByEvent) {
  RecordingHandler handler;
  HttpHandlerResponseReceiver receiver(handler);
  receiver.StartResponse(200, UTF8Ref("OK"));
  HTTPResponseReceiver::ReceiveHeader(receiver, UTF8Ref("Content-Length"), UTF8Ref("42"));
  HTTPResponseReceiver::ReceiveHeader(receiver, UTF8Ref("content-length"), UTF8Ref("not a number"));
  HTTPResponseReceiver::ReceiveHeader(receiver, UTF8Ref("X-Other"), UTF8Ref("7"));
  DataReceiver::ReceiveAll(receiver.StartBody(), std::string_view("abc"));
  receiver.EndResponse();
  EXPECT_EQ(handler.events,
            (std::vector<std::string>{"status 200 OK", "length 42",
                                      "head http/1.0 200 OK\r\nContent-Length: 42\r\ncontent-length: not a number\r\n"
                                      "X-Other: 7\r\n\r\n",
                                      "begin", "start", "data abc", "end"}));
}

}  // namespace
