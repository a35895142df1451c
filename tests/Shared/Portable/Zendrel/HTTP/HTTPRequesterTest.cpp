#include "Shared/Portable/Zendrel/HTTP/HTTPRequester.h"

#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Net/HTTPResponseMaker.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Zendrel/HTTP/CurlError.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequestOptions.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequestReceiver.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPResponseTee2.h"
#include "Shared/Portable/Zendrel/HTTP/UnexpectedHTTPResponse.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Zendrel/HTTP/LoopbackHTTPServer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::string Reply(const std::string& statusLine, const std::string& body, const std::string& headers = {}) {
  return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool HeadHas(const std::string& head, const std::string& line) {
  return Lower(head).find("\r\n" + Lower(line) + "\r\n") != std::string::npos;
}

// Records the URLs it is asked for and fails those that begin with a prefix.
class ScriptedRequester : public HTTPRequester {
public:
  explicit ScriptedRequester(std::string failingPrefix) : failingPrefix_(std::move(failingPrefix)) {}

  void Request(UTF8Ref, UTF8Ref url, HTTPResponseReceiver&, DataReader&, std::uint64_t, const HTTPHeaderMap&, void*,
               std::uint8_t, std::uint8_t, const HTTPRequestOptions&) override {
    urls.push_back(url.ToStdString());
    if (!failingPrefix_.empty() && urls.back().starts_with(failingPrefix_))
      throw curl::Error::FromEasyCode(35, UTF8Ref("handshake failed"));
  }

  std::vector<std::string> urls;

private:
  std::string failingPrefix_;
};

void SendWith(HTTPRequester& requester, const std::string& url, std::uint32_t httpsMode) {
  HTTPRequestOptions options;
  options.httpsMode = httpsMode;
  HTTPResponseReceiver ignore;
  ConstDataReader empty{ConstData()};
  requester.Send(UTF8Ref("GET"), UTF8Ref(url), ignore, empty, 0, HTTPHeaderMap(), nullptr, 0, 1, options);
}

// Records each line as "category|message".
class CategoryLogWriter : public RecordingLogWriter {
public:
  using RecordingLogWriter::RecordingLogWriter;
  AutoUString<UTF8> FormatEntry(UTF8Ref category, UTF8Ref message) override {
    const std::string text = category.ToStdString() + "|" + message.ToStdString();
    return RecordingLogWriter::FormatEntry(category, UTF8Ref(text));
  }
};

class HTTPSPolicy : public ::testing::Test {
protected:
  HTTPSPolicy()
      : writer(new CategoryLogWriter({"critical", "debug"})), registration(std::unique_ptr<LogWriter>(writer)) {}

  CategoryLogWriter* writer;  // owned by the registration
  LoggingThreadScope loggingThread;
  LogWriterRegistration registration;
};

TEST_F(HTTPSPolicy, ModesChooseTheURLsTried) {
  struct Case {
    std::uint32_t mode;
    const char* url;
    std::vector<std::string> tried;
  };
  const Case cases[] = {
      {1, "http://h/one/a.bin", {"https://h/one/a.bin"}},
      {2, "https://h/two/b.bin", {"https://h/two/b.bin"}},
      {2, "HTTPS://h/two/c.bin", {"https://h/two/c.bin"}},
      {3, "http://h/three/d.bin", {"http://h/three/d.bin"}},
      {0, "http://h/zero/e.bin", {"http://h/zero/e.bin"}},
  };
  for (const auto& c : cases) {
    ScriptedRequester requester("");
    SendWith(requester, c.url, c.mode);
    EXPECT_EQ(requester.urls, c.tried) << c.url;
  }
}

TEST_F(HTTPSPolicy, ModeTwoFallsBackOnceAndLogsNewFailuresAsCritical) {
  const std::string segment = "fallback-" + std::to_string(GetMonotonicTime()) + ".bin";
  for (int attempt = 0; attempt < 2; ++attempt) {
    ScriptedRequester requester("https:");
    SendWith(requester, "http://h/p/" + segment, 2);
    EXPECT_EQ(requester.urls, (std::vector<std::string>{"https://h/p/" + segment, "http://h/p/" + segment}));
  }
  const std::string expected = "HTTPS failure on {https://h/p/" + segment +
                               "}; Message {HTTP Error 35: SSL connect error: handshake failed}; retrying using HTTP";
  std::vector<std::string> lines;
  for (const auto& line : writer->Formatted())
    if (line.find(segment) != std::string::npos) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "critical|" + expected);
  EXPECT_EQ(lines[1], "debug|" + expected) << "a repeat within the hour";
}

TEST_F(HTTPSPolicy, ASecondFailingAttemptPropagates) {
  ScriptedRequester requester("http");
  EXPECT_THROW(SendWith(requester, "http://h/p/both-fail.bin", 2), curl::Error);
  EXPECT_EQ(requester.urls.size(), 2u);
}

TEST(HTTPSFailureMemory, RepeatsAreNotNewsUntilTheHourHasPassed) {
  // The memory is process-wide: each run starts ten hours after the last
  // one's times, so it begins with an emptying.
  static std::int64_t shift = 0;
  shift += 36'000'000'000;
  const std::int64_t now = GetMonotonicTime() + shift;
  const std::string segment = "memory-" + std::to_string(now);
  EXPECT_TRUE(NoteHTTPSFailure(UTF8Ref(segment), now));
  EXPECT_FALSE(NoteHTTPSFailure(UTF8Ref(segment), now + 1));
  EXPECT_FALSE(NoteHTTPSFailure(UTF8Ref(""), now + 2));
  EXPECT_TRUE(NoteHTTPSFailure(UTF8Ref(segment), now + 3'600'000'002));
}

// A request receiver that records its headers as "name: value" texts.
class HeaderRecorder : public HTTPRequestReceiver {
public:
  DataReceiver& StartHeader(UTF8Ref name) override {
    name_ = name.ToStdString();
    value_.SetTarget(&value);
    return value_;
  }
  void EndHeader() override { headers.push_back(name_ + ": " + value); }

  std::vector<std::string> headers;
  std::string value;

private:
  std::string name_;
  StringReceiver value_;
};

TEST(WriteDownloadThrottleHeaders, SendsOnlyWhatWasAskedFor) {
  struct Case {
    std::int64_t bytesPerSecond;
    const char* group;
    bool dynamic;
    std::vector<std::string> headers;
  };
  const Case cases[] = {
      {0, "group", false, {}},
      {5000, "", false, {"x-orv-download-bytespersecond: 5000"}},
      {5000, "g1", false, {"x-orv-download-bytespersecond: 5000", "x-orv-download-throttlegroup: g1"}},
      {0, "", true,
       {"x-orv-dynamic-enabled: 1", "x-orv-dynamic-maxbytespersecond: 900", "x-orv-dynamic-minbytespersecond: 100",
        "x-orv-dynamic-percentage: 50"}},
  };
  for (const auto& c : cases) {
    DownloadThrottleRequest throttle;
    throttle.bytesPerSecond = c.bytesPerSecond;
    throttle.throttleGroup.Assign(UTF8Ref(std::string_view(c.group)));
    throttle.dynamicEnabled = c.dynamic;
    throttle.dynamicMaxBytesPerSecond = 900;
    throttle.dynamicMinBytesPerSecond = 100;
    throttle.dynamicPercentage = 50;
    HeaderRecorder recorder;
    WriteDownloadThrottleHeaders(recorder, throttle);
    EXPECT_EQ(recorder.headers, c.headers) << c.bytesPerSecond << " " << c.group;
  }
}

TEST(WriteDownloadThrottleHeaders, RefusesAGroupThatWouldBreakTheHead) {
  DownloadThrottleRequest throttle;
  throttle.bytesPerSecond = 1;
  throttle.throttleGroup.Assign(UTF8Ref("g\r\nX-Injected: 1"));
  HeaderRecorder recorder;
  EXPECT_THROW(WriteDownloadThrottleHeaders(recorder, throttle), HTTPHeaderTextInvalid);
  EXPECT_TRUE(recorder.headers.empty());
}

TEST(MakeProxyCredentialText, EncodesUserAndPasswordButNotTheServer) {
  EXPECT_EQ(MakeProxyCredentialText(UTF8Ref("dom@user"), UTF8Ref("p:w d"), UTF8Ref("proxy.local:8080")).ToStdString(),
            "dom%40user:p%3aw%20d@proxy.local:8080");
  EXPECT_EQ(MakeProxyCredentialText(UTF8Ref("a-b.c_d~"), UTF8Ref(""), UTF8Ref("p")).ToStdString(), "a-b.c_d~:@p");
}

TEST(HTTPRequester, GetResponseReturnsTheBodyOf200AndRaisesForOtherStatuses) {
  LoopbackHTTPServer server;
  server.Serve({{Reply("200 OK", "payload", "X-Extra: yes\r\n")}, {Reply("404 Not Here", "missing")}});
  HTTPRequester requester;
  HTTPRequestOptions options;
  options.throttle.bytesPerSecond = 1234;
  options.throttle.throttleGroup.Assign(UTF8Ref("grp"));
  HTTPHeaderMap headers;
  headers.Add(UTF8Ref("X-Caller"), UTF8Ref("c"));

  const HTTPResponse response = requester.GetResponse(UTF8Ref(server.URL("/a")), 0, headers, options);
  EXPECT_EQ(response.GetStatusCode(), 200);
  EXPECT_EQ(response.GetBody().ToStdString(), "payload");

  try {
    requester.GetResponse(UTF8Ref(server.URL("/b")), 0, headers, options);
    ADD_FAILURE() << "a 404 must raise";
  } catch (const UnexpectedHTTPResponse& error) {
    EXPECT_EQ(error.GetStatusCode(), 404);
    EXPECT_EQ(error.GetMessage().ToStdString(), "Unexpected HTTP response: 404 Not Here");
  }
  server.Stop();
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].head.starts_with("GET /a HTTP/1.1\r\n"));
  EXPECT_TRUE(HeadHas(requests[0].head, "X-Caller: c"));
  EXPECT_TRUE(HeadHas(requests[0].head, "x-orv-download-bytespersecond: 1234"));
  EXPECT_TRUE(HeadHas(requests[0].head, "x-orv-download-throttlegroup: grp"));
}

TEST(HTTPRequester, PostsDataAndFilesAndCopiesTheResponseToTheCaller) {
  TemporaryDirectory directory;
  WriteTestFile(directory.Join("upload.bin"), "file bytes");
  LoopbackHTTPServer server;
  server.Serve({{Reply("200 OK", "one")}, {Reply("200 OK", "two")}, {Reply("500 Broken", "three", "X-A: 1\r\n")}});
  HTTPRequester requester;
  const HTTPRequestOptions options;
  EXPECT_EQ(requester.PostData(UTF8Ref(server.URL("/d")), ConstData(std::string_view("data bytes")), HTTPHeaderMap(),
                               nullptr, 0, options)
                .GetBody()
                .ToStdString(),
            "one");
  EXPECT_EQ(requester.PostFile(UTF8Ref(server.URL("/f")), directory.Location("upload.bin"), HTTPHeaderMap(), options)
                .GetBody()
                .ToStdString(),
            "two");
  HTTPResponse copied;
  HTTPResponseMaker maker(copied);
  requester.PostDataTo(UTF8Ref(server.URL("/t")), ConstData(std::string_view("x")), maker, HTTPHeaderMap(), nullptr);
  EXPECT_EQ(copied.GetStatusCode(), 500) << "the caller's receiver sees any status";
  EXPECT_EQ(copied.GetBody().ToStdString(), "three");
  EXPECT_EQ(copied.GetHeaders().FindFirst(UTF8Ref("x-a")).ToStdString(), "1");
  server.Stop();
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].body, "data bytes");
  EXPECT_TRUE(HeadHas(requests[0].head, "Content-Type: application/octet-stream"));
  EXPECT_EQ(requests[1].body, "file bytes");
}

// Records the order of events of one response.
class EventLog : public HTTPResponseReceiver {
public:
  EventLog(std::string label, std::vector<std::string>& log) : label_(std::move(label)), log_(log) {}
  void StartResponse(std::int32_t code, UTF8Ref) override { log_.push_back(label_ + " status " + std::to_string(code)); }
  DataReceiver& StartHeader(UTF8Ref name) override {
    log_.push_back(label_ + " header " + name.ToStdString());
    collector_.SetTarget(&text);
    return collector_;
  }
  void EndHeader() override { log_.push_back(label_ + " end header " + text); }
  DataReceiver& StartBody() override {
    log_.push_back(label_ + " body");
    collector_.SetTarget(&text);
    return collector_;
  }
  void EndResponse() override { log_.push_back(label_ + " end " + text); }

  std::string text;

private:
  std::string label_;
  std::vector<std::string>& log_;
  StringReceiver collector_;
};

TEST(HTTPResponseTee2, GivesBothReceiversEveryEventAndAsksTheSecondFirst) {
  std::vector<std::string> log;
  EventLog first("1", log), second("2", log);
  HTTPResponseTee2 tee(first, second);
  tee.StartResponse(200, UTF8Ref("OK"));
  HTTPResponseReceiver::ReceiveHeader(tee, UTF8Ref("N"), UTF8Ref("v"));
  DataReceiver::ReceiveAll(tee.StartBody(), std::string_view("body"));
  tee.EndResponse();
  EXPECT_EQ(log, (std::vector<std::string>{"1 status 200", "2 status 200", "2 header N", "1 header N",
                                           "1 end header v", "2 end header v", "2 body", "1 body", "1 end body",
                                           "2 end body"}));
}

}  // namespace
