#include "Shared/Portable/Zendrel/HTTP/HTTPRequestSender.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Pipeline/Interruptor.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Zendrel/HTTP/CurlError.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequestOptions.h"
#include "Shared/Portable/Zendrel/HTTP/ProgressReceiver.h"
#include "tests/Shared/Portable/Zendrel/HTTP/LoopbackHTTPServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Response {
  std::uint32_t status = 0;
  std::string reason;
  std::string headers;
  std::string body;
};

Response ReadResponse(HTTPRequestSender& sender) {
  Response response;
  response.status = sender.GetStatusCode();
  response.reason = sender.GetReasonPhrase().ToStdString();
  response.headers = sender.GetHeaders().ToStdString();
  DataReader& reader = sender.GetBodyReader();
  while (!reader.AtEnd()) {
    char buffer[4096];
    MutableData range(buffer, sizeof buffer);
    reader.ReadSome(range);
    response.body.append(buffer, static_cast<std::size_t>(reinterpret_cast<char*>(range.begin) - buffer));
  }
  return response;
}

// One whole request: headers in order, then the body in one piece.
Response Send(HTTPRequestSender& sender, const std::string& method, const std::string& url,
              const std::vector<std::pair<std::string, std::string>>& headers = {}, const std::string& body = {}) {
  sender.StartRequest(method, url);
  for (const auto& [name, value] : headers) {
    DataReceiver::ReceiveAll(sender.StartHeader(name), std::string_view(value));
    sender.EndHeader();
  }
  DataReceiver::ReceiveAll(sender.StartBody(body.size()), std::string_view(body));
  sender.EndRequest();
  return ReadResponse(sender);
}

std::string Reply(const std::string& statusLine, const std::string& headers, const std::string& body) {
  return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

// A server that first asks for Basic credentials (closing the connection
// after its challenge when `close`), then answers 200.
void ServeChallengeThenOK(LoopbackHTTPServer& server, bool close, const std::string& challengeBody,
                          const std::string& okBody) {
  const std::string challenge = "WWW-Authenticate: Basic realm=\"r\"\r\n";
  server.Serve({
      {Reply("401 Unauthorized", close ? challenge + "Connection: close\r\n" : challenge, challengeBody), close},
      {Reply("200 OK", "", okBody)},
  });
}

HTTPRequestOptions OptionsWithCredentials() {
  HTTPRequestOptions options;
  options.userName.Assign("user");
  options.password.Assign("secret");
  return options;
}

bool HasLine(const std::string& head, const std::string& line) {
  return head.find("\r\n" + line + "\r\n") != std::string::npos;
}

class ProgressLog : public ProgressReceiver {
public:
  void Progress(double fraction) override { reports.push_back(fraction); }
  std::vector<double> reports;
};

TEST(HTTPRequestSender, GetsAResponseAndSendsTheHeadAsGiven) {
  LoopbackHTTPServer server;
  server.Serve({{Reply("200 Fine", "X-One: 1\r\n", "hello")}});
  HTTPRequestOptions options;
  options.userAgent.Assign("TestAgent/1");
  HTTPRequestSender sender(options);
  const Response response = Send(sender, "GET", server.URL("/path?q=1"), {{"X-Custom", "v"}});
  EXPECT_EQ(response.status, 200u);
  EXPECT_EQ(response.reason, "Fine");
  EXPECT_EQ(response.headers, "X-One: 1\r\nContent-Length: 5\r\n\r\n");
  EXPECT_EQ(response.body, "hello");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& head = requests[0].head;
  EXPECT_TRUE(head.starts_with("GET /path?q=1 HTTP/1.1\r\n")) << head;
  EXPECT_TRUE(HasLine(head, "User-Agent: TestAgent/1")) << head;
  EXPECT_TRUE(HasLine(head, "X-Custom: v")) << head;
  EXPECT_EQ(head.find("Expect:"), std::string::npos) << head;
  EXPECT_EQ(head.find("Connection:"), std::string::npos) << head;
}

TEST(HTTPRequestSender, PostsABodyInPiecesWithItsContentTypeAndProgress) {
  LoopbackHTTPServer server;
  server.Serve({{Reply("200 OK", "", "")}, {Reply("200 OK", "", "")}});
  ProgressLog progress;
  HTTPRequestOptions options;
  options.progressReceiver = &progress;
  HTTPRequestSender sender(options);

  sender.StartRequest("POST", server.URL("/upload"));
  DataReceiver& body = sender.StartBody(6, "text/plain");
  body.Start();
  body.Receive(std::string_view("abc"));
  body.Receive(std::string_view("def"));
  body.End();
  sender.EndRequest();
  EXPECT_EQ(sender.GetStatusCode(), 200u);
  EXPECT_EQ(progress.reports, (std::vector<double>{0.0, 0.5, 1.0}));

  // A Content-Type header of the caller's own replaces the announced one.
  Send(sender, "PUT", server.URL("/put"), {{"Content-Type", "application/json"}}, "{}");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].head.starts_with("POST /upload HTTP/1.1\r\n"));
  EXPECT_TRUE(HasLine(requests[0].head, "Content-Type: text/plain")) << requests[0].head;
  EXPECT_EQ(requests[0].body, "abcdef");
  EXPECT_TRUE(requests[1].head.starts_with("PUT /put HTTP/1.1\r\n"));
  EXPECT_TRUE(HasLine(requests[1].head, "Content-Type: application/json")) << requests[1].head;
  EXPECT_EQ(requests[1].head.find("application/octet-stream"), std::string::npos);
  EXPECT_EQ(requests[1].body, "{}");
}

TEST(HTTPRequestSender, FollowsRedirectsKeepingOnlyTheLastHead) {
  LoopbackHTTPServer server;
  server.Serve({
      {Reply("302 Object Moved", "Location: /second\r\nX-First: 1\r\n", "")},
      {Reply("307 Temporary Redirect", "Location: " + server.URL("/third") + "\r\n", "")},
      {Reply("200 OK", "X-Last: 1\r\n", "done")},
  });
  HTTPRequestOptions options;
  HTTPRequestSender sender(options);
  const Response response = Send(sender, "GET", server.URL("/first"));
  EXPECT_EQ(response.status, 200u);
  EXPECT_EQ(response.headers, "X-Last: 1\r\nContent-Length: 4\r\n\r\n");
  EXPECT_EQ(response.body, "done");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_TRUE(requests[1].head.starts_with("GET /second HTTP/1.1\r\n"));
  EXPECT_TRUE(requests[2].head.starts_with("GET /third HTTP/1.1\r\n"));
}

TEST(HTTPRequestSender, WithoutFollowingReturnsTheRedirect) {
  LoopbackHTTPServer server;
  server.Serve({{Reply("302 Object Moved", "Location: /second\r\n", "")}});
  HTTPRequestOptions options;
  options.followRedirects = false;
  HTTPRequestSender sender(options);
  const Response response = Send(sender, "GET", server.URL("/first"));
  EXPECT_EQ(response.status, 302u);
  EXPECT_EQ(response.reason, "Object Moved");
  EXPECT_EQ(server.Requests().size(), 1u);
}

// A redirect of a POST that keeps the method sends the body again, on the
// same connection (the body is rewound) or on a new one.
TEST(HTTPRequestSender, ResendsAShortBodyAfterARedirect) {
  for (const bool close : {false, true}) {
    LoopbackHTTPServer server;
    server.Serve({
        {Reply("307 Temporary Redirect", close ? "Location: /b\r\nConnection: close\r\n" : "Location: /b\r\n", ""),
         close},
        {Reply("200 OK", "", "ok")},
    });
    HTTPRequestOptions options;
    HTTPRequestSender sender(options);
    const Response response = Send(sender, "POST", server.URL("/a"), {}, "the body");
    EXPECT_EQ(response.status, 200u) << close;
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u) << close;
    EXPECT_TRUE(requests[1].head.starts_with("POST /b HTTP/1.1\r\n")) << close;
    EXPECT_EQ(requests[0].body, "the body") << close;
    EXPECT_EQ(requests[1].body, "the body") << close;
  }
}

TEST(HTTPRequestSender, AnswersAnAuthenticationChallengeResendingTheBody) {
  for (const bool close : {false, true}) {
    LoopbackHTTPServer server;
    ServeChallengeThenOK(server, close, "denied", "welcome");
    const HTTPRequestOptions options = OptionsWithCredentials();
    HTTPRequestSender sender(options);
    const Response response = Send(sender, "POST", server.URL("/login"), {}, "payload");
    EXPECT_EQ(response.status, 200u);
    EXPECT_EQ(response.body, "welcome");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The credentials go only to a server that asks for them.
    EXPECT_EQ(requests[0].head.find("Authorization:"), std::string::npos);
    EXPECT_TRUE(HasLine(requests[1].head, "Authorization: Basic dXNlcjpzZWNyZXQ=")) << requests[1].head;
    EXPECT_EQ(requests[1].body, "payload");
  }
}

TEST(HTTPRequestSender, CannotResendABodyAsLongAsThePostBuffer) {
  for (const bool close : {false, true}) {
    LoopbackHTTPServer server;
    ServeChallengeThenOK(server, close, "", "");
    const HTTPRequestOptions options = OptionsWithCredentials();
    HTTPRequestSender sender(options);
    const std::string body(1'048'576, 'b');
    EXPECT_THROW(Send(sender, "POST", server.URL("/login"), {}, body), curl::Error) << close;
    EXPECT_LE(server.Requests().size(), 1u) << close;
  }
}

TEST(HTTPRequestSender, ResponseWithoutBodyStillHasItsStatus) {
  LoopbackHTTPServer server;
  server.Serve({{"HTTP/1.1 204 No Content\r\nX-A: 1\r\n\r\n"}});
  HTTPRequestOptions options;
  HTTPRequestSender sender(options);
  const Response response = Send(sender, "DELETE", server.URL("/item"));
  EXPECT_EQ(response.status, 204u);
  EXPECT_EQ(response.reason, "No Content");
  EXPECT_EQ(response.headers, "X-A: 1\r\n\r\n");
  EXPECT_TRUE(response.body.empty());
  EXPECT_TRUE(server.Requests().at(0).head.starts_with("DELETE /item HTTP/1.1\r\n"));
}

TEST(HTTPRequestSender, HeadRequestWaitsForNoBody) {
  LoopbackHTTPServer server;
  server.Serve({{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n"}});
  HTTPRequestOptions options;
  HTTPRequestSender sender(options);
  const Response response = Send(sender, "HEAD", server.URL("/file"));
  EXPECT_EQ(response.status, 200u);
  EXPECT_TRUE(response.body.empty());
  EXPECT_TRUE(server.Requests().at(0).head.starts_with("HEAD /file HTTP/1.1\r\n"));
}

TEST(HTTPRequestSender, AcceptEncodingLetsTheLibraryDecodeTheBody) {
  const std::string compressed("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xcb\x48\xcd\xc9\xc9\x57\xc8\x40\x90\x00"
                               "\x80\x88\xf9\xe5\x11\x00\x00\x00",
                               28);
  LoopbackHTTPServer server;
  server.Serve({{Reply("200 OK", "Content-Encoding: gzip\r\n", compressed)}});
  HTTPRequestOptions options;
  HTTPRequestSender sender(options);
  const Response response = Send(sender, "GET", server.URL("/z"), {{"Accept-Encoding", "gzip"}});
  EXPECT_EQ(response.body, "hello hello hello");
  const std::string head = server.Requests().at(0).head;
  EXPECT_TRUE(HasLine(head, "Accept-Encoding: gzip")) << head;
}

TEST(HTTPRequestSender, RunsSeveralRequestsInTurn) {
  LoopbackHTTPServer server;
  server.Serve({{Reply("200 OK", "", "one")}, {Reply("404 Not Found", "", "two")}});
  HTTPRequestOptions options;
  HTTPRequestSender sender(options);
  EXPECT_EQ(Send(sender, "GET", server.URL("/1")).body, "one");
  const Response second = Send(sender, "GET", server.URL("/2"));
  EXPECT_EQ(second.status, 404u);
  EXPECT_EQ(second.body, "two");
  EXPECT_EQ(server.Connections(), 1);
}

TEST(HTTPRequestSender, RefusesHeaderTextWithLineBreaks) {
  HTTPRequestOptions options;
  HTTPRequestSender sender(options);
  sender.StartRequest("GET", "http://127.0.0.1:1/");
  DataReceiver::ReceiveAll(sender.StartHeader("X-A"), std::string_view("a\r\nInjected: 1"));
  EXPECT_THROW(sender.EndHeader(), HTTPHeaderTextInvalid);
}

TEST(HTTPRequestSender, SendsThroughAProxyWithItsCredentials) {
  // Any method: the credentials follow the proxy's challenge. Basic alone:
  // they go with the first request.
  for (const bool challenged : {true, false}) {
    LoopbackHTTPServer proxy;
    std::vector<ScriptedReply> script;
    if (challenged)
      script.emplace_back(Reply("407 Proxy Authentication Required", "Proxy-Authenticate: Basic realm=\"p\"\r\n", ""));
    script.emplace_back(Reply("200 OK", "", "via proxy"));
    proxy.Serve(script);
    HTTPRequestOptions options;
    // User "u@x" and password "p:w", percent-encoded as callers make the text.
    options.proxy.Assign(UTF8Ref("u%40x:p%3Aw@127.0.0.1:" + std::to_string(proxy.Port())));
    options.proxyAuthMethods.Assign(UTF8Ref(std::string_view(challenged ? "" : "Basic")));
    HTTPRequestSender sender(options);
    const Response response = Send(sender, "GET", "http://origin.invalid/doc");
    EXPECT_EQ(response.body, "via proxy");
    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), challenged ? 2u : 1u);
    EXPECT_TRUE(requests[0].head.starts_with("GET http://origin.invalid/doc HTTP/1.1\r\n")) << requests[0].head;
    EXPECT_TRUE(HasLine(requests[0].head, "Connection: close")) << requests[0].head;
    EXPECT_EQ(requests[0].head.find("Proxy-Authorization:") == std::string::npos, challenged) << requests[0].head;
    EXPECT_TRUE(HasLine(requests.back().head, "Proxy-Authorization: Basic dUB4OnA6dw==")) << requests.back().head;
  }
}

TEST(HTTPRequestSender, NoProxyListReachesHostsDirectly) {
  LoopbackHTTPServer server;
  server.Serve({{Reply("200 OK", "", "direct")}});
  HTTPRequestOptions options;
  options.proxy.Assign("127.0.0.1:1");
  options.noProxy.Assign("127.0.0.1");
  options.keepConnection = true;
  HTTPRequestSender sender(options);
  EXPECT_EQ(Send(sender, "GET", server.URL("/x")).body, "direct");
  EXPECT_EQ(server.Requests().at(0).head.find("Connection: close"), std::string::npos);
}

TEST(ProxyAuthenticationMethods, ReadsTheListOfMethods) {
  const struct {
    const char* list;
    bool fips;
    unsigned long methods;
  } cases[] = {
      {"", false, CURLAUTH_ANY & ~CURLAUTH_DIGEST_IE},
      {" Basic , ntlm,,", false, CURLAUTH_BASIC | CURLAUTH_NTLM},
      {"DIGEST,negotiate,digest_ie,unknown", false, CURLAUTH_DIGEST | CURLAUTH_NEGOTIATE | CURLAUTH_DIGEST_IE},
      {"digest,basic", true, CURLAUTH_BASIC},
      {"", true, CURLAUTH_ANY & ~(CURLAUTH_DIGEST | CURLAUTH_DIGEST_IE)},
  };
  for (const auto& c : cases) EXPECT_EQ(ProxyAuthenticationMethods(std::string_view(c.list), c.fips), c.methods) << c.list;
  EXPECT_THROW(ProxyAuthenticationMethods("digest", true), RequirementFailure);
  EXPECT_THROW(ProxyAuthenticationMethods("unknown", false), RequirementFailure);
}

TEST(HTTPRequestSender, TransferFailuresBecomeCurlErrors) {
  {
    // A body cut short by the server.
    LoopbackHTTPServer server;
    server.Serve({{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n12345", true}});
    HTTPRequestOptions options;
    HTTPRequestSender sender(options);
    try {
      Send(sender, "GET", server.URL("/short"));
      FAIL() << "no error";
    } catch (const curl::Error& e) {
      EXPECT_EQ(e.GetCode(), 18);
      EXPECT_TRUE(e.GetMessage().View().starts_with(
          "HTTP Error 18: An unknown error occurred while transferring data from the server: "))
          << e.GetMessage().View();
    }
  }
  {
    // Nobody listening.
    std::uint16_t port;
    {
      LoopbackHTTPServer closed;
      port = closed.Port();
    }
    HTTPRequestOptions options;
    HTTPRequestSender sender(options);
    try {
      Send(sender, "GET", "http://127.0.0.1:" + std::to_string(port) + "/");
      FAIL() << "no error";
    } catch (const curl::Error& e) {
      EXPECT_EQ(e.GetEasyCode(), 7);
      EXPECT_EQ(e.GetMultiCode(), 0);
      EXPECT_TRUE(e.GetMessage().View().starts_with("HTTP Error 7: Couldn't connect to server: "))
          << e.GetMessage().View();
    }
  }
}

TEST(HTTPRequestSender, QuietTransferTimesOut) {
  LoopbackHTTPServer server;
  ScriptedReply silent;
  silent.silent = true;
  server.Serve({silent});
  HTTPRequestOptions options;
  options.inactivityTimeout = 200'000;
  HTTPRequestSender sender(options);
  try {
    Send(sender, "GET", server.URL("/never"));
    FAIL() << "no error";
  } catch (const curl::Error& e) {
    EXPECT_EQ(e.GetEasyCode(), 28);
    EXPECT_EQ(e.GetMessage().View(), "HTTP Error 28: Timeout was reached");
  }
}

class StopAtOnce : public Interruptor {
public:
  void CheckInterrupt() override {
    if (armed) throw StopRequest();
  }
  bool armed = false;
};

TEST(HTTPRequestSender, InterruptionPassesThrough) {
  LoopbackHTTPServer server;
  ScriptedReply silent;
  silent.silent = true;
  server.Serve({silent});
  StopAtOnce stop;
  HTTPRequestOptions options;
  options.interruptor = &stop;
  HTTPRequestSender sender(options);
  sender.StartRequest("GET", server.URL("/"));
  DataReceiver::ReceiveAll(sender.StartBody(0), ConstData());
  stop.armed = true;
  EXPECT_THROW(sender.GetStatusCode(), StopRequest);
}

TEST(HTTPRequestSender, WritesArrivalTimesBackWhenTheServerOffersIt) {
  for (const bool offered : {true, false}) {
    LoopbackHTTPServer server;
    ScriptedReply reply;
    const std::string offer = offered ? "x-orv-sendbackchannel: 1\r\n" : "";
    reply.bytes = "HTTP/1.1 200 OK\r\n" + offer + "Content-Length: 300\r\nConnection: close\r\n\r\n" +
                  std::string(100, 'a');
    reply.bodyBytesInBytes = 100;
    if (offered) reply.pieces = {std::string(120, 'b'), std::string(80, 'c')};
    else reply.bytes += std::string(200, 'b');
    reply.close = true;
    server.Serve({reply});
    HTTPRequestOptions options;
    options.throttle.dynamicEnabled = true;
    HTTPRequestSender sender(options);
    const Response response = Send(sender, "GET", server.URL("/download"));
    EXPECT_EQ(response.body.size(), 300u);

    server.Stop();
    const std::string channel = server.BackChannel();
    if (!offered) {
      EXPECT_TRUE(channel.empty());
      continue;
    }
    ASSERT_FALSE(channel.empty());
    EXPECT_EQ(channel[0], '\0');
    ASSERT_EQ((channel.size() - 1) % 8, 0u);
    std::uint64_t total = 0;
    for (std::size_t at = 1; at < channel.size(); at += 8) {
      std::uint32_t count = 0;
      for (std::size_t i = 0; i < 4; ++i) count = (count << 8) | static_cast<std::uint8_t>(channel[at + i]);
      total += count;
    }
    EXPECT_EQ(total, 300u);
  }
}

TEST(CurlError, ComposesMessagesFromTheCodeTexts) {
  const struct {
    std::int32_t code;
    const char* text;
  } easy[] = {
      {0, "No error"},
      {7, "Couldn't connect to server"},
      {8, "Unknown error"},
      {10, "Unknown error"},
      {12, "Unknown error"},
      {16, "Unknown error"},
      {18, "An unknown error occurred while transferring data from the server"},
      {28, "Timeout was reached"},
      {60, "Peer certificate cannot be authenticated with given CA certificates"},
      {88, "Chunk callback failed"},
      {89, "Unknown error"},
      {-3, "Unknown error"},
  };
  for (const auto& c : easy) EXPECT_EQ(curl::EasyErrorText(c.code).View(), c.text) << c.code;
  EXPECT_EQ(curl::MultiErrorText(-1).View(), "Please call curl_multi_perform() soon");
  EXPECT_EQ(curl::MultiErrorText(6).View(), "Unknown option");
  EXPECT_EQ(curl::MultiErrorText(7).View(), "Unknown error");

  const auto shortForm = curl::Error::FromEasyCode(18, UTF8Ref());
  EXPECT_EQ(shortForm.GetMessage().View(), "HTTP Error 18: An unknown error occurred while transferring data from the server");
  const auto longForm = curl::Error::FromEasyCode(6, "Could not resolve host: x");
  EXPECT_EQ(longForm.GetMessage().View(), "HTTP Error 6: Couldn't resolve host name: Could not resolve host: x");
  const auto multi = curl::Error::FromMultiCode(2);
  EXPECT_EQ(multi.GetMessage().View(), "HTTP Error 2: Invalid easy handle");
  EXPECT_EQ(multi.GetEasyCode(), 0);
  EXPECT_EQ(multi.GetCode(), 2);
}

}  // namespace
