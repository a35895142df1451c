#include "Shared/Portable/Net/Transfer/AsyncTransferSet.h"

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/SocketSet.h"
#include "Shared/Portable/Net/Transfer/AsyncHTTPResponseReader.h"
#include "Shared/Portable/Net/Transfer/AsyncTransfer.h"
#include "Shared/Portable/Net/Transfer/DownloadRequestHeaders.h"
#include "Shared/Portable/Net/Transfer/LoopNotifier.h"
#include "Shared/Portable/Net/Transfer/ThrottleRates.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Net/Transfer/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

const IANANamedTextEncoding UTF8Encoding(UTF8Ref("utf-8"));

class AsyncTransferSetTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(root.Made());
    configuration.serverRoot = root.Location("www");
    std::filesystem::create_directories(root.Join("www/a/dir"));
    WriteTestFile(root.Join("www/a/b"), "0123456789");
    WriteTestFile(root.Join("secret"), "outside");
    std::filesystem::create_symlink(root.Join("secret"), root.Join("www/a/link-out"));
    std::filesystem::create_symlink(root.Join("www/a/b"), root.Join("www/a/link-in"));
  }

  // Pumps until every transfer is done, reading what the client receives.
  std::string Run(TestClient& client) {
    std::string received;
    for (int pass = 0; pass < 100'000 && !set.Empty(); ++pass) {
      SocketSet sockets;
      set.AddSockets(sockets);
      sockets.Select(10'000);
      set.Pump(sockets, GetMonotonicTime());
      received += client.ReadAvailable();
    }
    EXPECT_TRUE(set.Empty());
    return received + client.ReadAvailable();
  }

  std::string Serve(const char* path, std::initializer_list<std::pair<const char*, const char*>> headers = {}) {
    TestClient client = MakeTestClient("GET", path, headers);
    set.ServeFile(client.request, UTF8Ref(std::string_view(path)), UTF8Encoding);
    return Run(client);
  }

  static std::string StatusLine(const std::string& response) { return response.substr(0, response.find("\r\n")); }
  static std::string Body(const std::string& response) { return response.substr(response.find("\r\n\r\n") + 4); }

  TemporaryDirectory root;
  HTTPServerConfiguration configuration{UTF8Ref("TransferTest")};
  RecordingServerLogger logger;
  AsyncTransferSet set{configuration, logger};
};

TEST_F(AsyncTransferSetTest, ServesFilesWholeOrByRange) {
  struct Case {
    const char* path;
    const char* range;
    const char* status;
    const char* body;
  };
  const Case cases[] = {
      {"/a/b", nullptr, "HTTP/1.1 200 OK", "0123456789"},
      {"/a/%62", nullptr, "HTTP/1.1 200 OK", "0123456789"},
      {"/a/link-in", nullptr, "HTTP/1.1 200 OK", "0123456789"},
      {"/a/b", "bytes=2-5", "HTTP/1.1 206 Partial Content", "2345"},
      {"/a/b", "bytes=7-", "HTTP/1.1 206 Partial Content", "789"},
      {"/a/b", "Bytes=0-3", "HTTP/1.1 200 OK", "0123456789"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + (c.range ? c.range : ""));
    const std::string response = c.range ? Serve(c.path, {{"Range", c.range}}) : Serve(c.path);
    EXPECT_EQ(StatusLine(response), c.status);
    EXPECT_EQ(Body(response), c.body);
    EXPECT_NE(response.find("\r\nServer: OrvaneHTTPServer\r\nDate: "), std::string::npos);
    EXPECT_NE(response.find("\r\nStrict-Transport-Security: max-age=31536000; includeSubDomains\r\n"), std::string::npos);
  }
  EXPECT_NE(Serve("/a/b", {{"Range", "bytes=2-5"}}).find("\r\nContent-Range: bytes 2-5/10\r\n"), std::string::npos);
}

TEST_F(AsyncTransferSetTest, AnswersBadPathsAndRangesWithErrors) {
  struct Case {
    const char* path;
    const char* range;
    const char* status;
  };
  const Case cases[] = {
      {"/a/%2E%2E/b", nullptr, "HTTP/1.1 400 Bad Request"},
      {"/a%2Fb", nullptr, "HTTP/1.1 400 Bad Request"},
      {"/a%5Cb", nullptr, "HTTP/1.1 400 Bad Request"},
      {"/a/dir", nullptr, "HTTP/1.1 404 Not Found"},
      {"/a/missing", nullptr, "HTTP/1.1 404 Not Found"},
      {"/a/link-out", nullptr, "HTTP/1.1 404 Not Found"},
      {"/a/x%2Ay", nullptr, "HTTP/1.1 404 Not Found"},
      {"/a/%FF", nullptr, "HTTP/1.1 404 Not Found"},
      {"/a/b", "bytes=10-", "HTTP/1.1 416 Range Not Satisfiable"},
      {"/a/b", "bytes=5-2", "HTTP/1.1 400 Bad Request"},
      {"/a/b", "bytes=x-2", "HTTP/1.1 400 Bad Request"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + (c.range ? c.range : ""));
    const std::string response = c.range ? Serve(c.path, {{"Range", c.range}}) : Serve(c.path);
    EXPECT_EQ(StatusLine(response), c.status);
    EXPECT_EQ(response.find("outside"), std::string::npos);
  }
  EXPECT_NE(Serve("/a/b", {{"Range", "bytes=10-"}}).find("\r\nContent-Range: bytes */10\r\n"), std::string::npos);
  EXPECT_EQ(StatusLine(Serve("/a/b", {{"x-orv-download-bytespersecond", "fast"}})), "HTTP/1.1 400 Bad Request");
}

TEST_F(AsyncTransferSetTest, KeepsOnlyConnectionsThatCanCarryTheNextRequest) {
  struct Case {
    bool keepAlive;
    const char* method;
    const char* connection;
    bool kept;
  };
  const Case cases[] = {
      {true, "GET", nullptr, true},
      {true, "GET", "close", false},
      {true, "POST", nullptr, false},
      {false, "GET", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.keepAlive << c.method << (c.connection ? c.connection : ""));
    configuration.useKeepAlive = c.keepAlive;
    TestClient client = c.connection ? MakeTestClient(c.method, "/", {{"Connection", c.connection}})
                                     : MakeTestClient(c.method, "/");
    set.SendHTTPResponseToClient(client.request, HTTPResponse(200, "hello"));
    const std::string response = Run(client);
    EXPECT_EQ(Body(response), "hello");
    EXPECT_EQ(response.find("\r\nConnection: close\r\n") != std::string::npos, !c.keepAlive);
    EXPECT_EQ(client.request->Connection().IsOpen(), c.kept);
    EXPECT_EQ(client.closed, !c.kept);
  }
}

TEST_F(AsyncTransferSetTest, TheCountedDownloadLimitAnswersBusy) {
  configuration.countedDownloadLimit = 1;
  TestClient first = MakeTestClient("GET", "/a/b");
  TestClient second = MakeTestClient("GET", "/a/b");
  set.ServeFile(first.request, "/a/b", UTF8Encoding);
  EXPECT_EQ(set.CountedDownloadCount(), 1u);
  set.ServeFile(second.request, "/a/b", UTF8Encoding);
  Run(first);
  EXPECT_EQ(StatusLine(second.ReadAvailable()), "HTTP/1.1 503 Service Unavailable");
  EXPECT_EQ(set.CountedDownloadCount(), 0u);
}

TEST_F(AsyncTransferSetTest, AFailedConnectionEndsOnlyItsTransfer) {
  TestClient gone = MakeTestClient("GET", "/");
  TestClient fine = MakeTestClient("GET", "/");
  set.SendHTTPResponseToClient(gone.request, HTTPResponse(200, std::string(500'000, 'x')));
  set.SendHTTPResponseToClient(fine.request, HTTPResponse(200, "ok"));
  gone.peer = OwnedDescriptor();
  EXPECT_EQ(Body(Run(fine)), "ok");
  bool logged = false;
  for (const std::string& line : logger.lines) logged |= line.starts_with("PumpSockets write error with client 10.0.0.1: ");
  EXPECT_TRUE(logged);
}

TEST_F(AsyncTransferSetTest, DynamicTransfersAskForTheBackChannelAndWaitForIt) {
  configuration.dynamicThrottleEnabled = true;
  configuration.writeTimeOutMicroseconds = 0;
  TestClient client = MakeTestClient("GET", "/", {{"x-orv-dynamic-enabled", "1"}});
  set.SendHTTPResponseToClient(client.request, HTTPResponse(200, "data"));
  const std::string response = Run(client);
  EXPECT_NE(response.find("\r\nx-orv-sendbackchannel: 1\r\n"), std::string::npos);
  EXPECT_EQ(Body(response), "data");
  // Never acknowledged: it timed out, and the connection cannot be reused.
  EXPECT_FALSE(client.request->Connection().IsOpen());
}

TEST_F(AsyncTransferSetTest, RequestThreadsHandOverTransfersWhileTheLoopRuns) {
  constexpr int Threads = 4;
  constexpr int PerThread = 25;
  std::vector<TestClient> clients;
  for (int i = 0; i < Threads * PerThread; ++i) clients.push_back(MakeTestClient("GET", "/"));
  std::vector<std::string> received(clients.size());
  std::atomic<int> handedOver{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = t * PerThread; i < (t + 1) * PerThread; ++i) {
        set.SendHTTPResponseToClient(clients[i].request, HTTPResponse(200, UTF8Ref(std::to_string(i))));
        ++handedOver;
      }
    });
  }
  for (int pass = 0; pass < 100'000 && (handedOver < Threads * PerThread || !set.Empty()); ++pass) {
    SocketSet sockets;
    set.AddSockets(sockets);
    sockets.Select(1'000);
    set.Pump(sockets, GetMonotonicTime());
    for (std::size_t i = 0; i < clients.size(); ++i) received[i] += clients[i].ReadAvailable();
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < clients.size(); ++i) EXPECT_EQ(Body(received[i]), std::to_string(i));
}

// Counts the wake-ups a set asks of its loop.
class CountingNotifier final : public LoopNotifier {
public:
  void Notify() noexcept override { ++count; }
  std::atomic<int> count{0};
};

TEST_F(AsyncTransferSetTest, HandOversWakeTheLoopOnceUntilItTakesThem) {
  CountingNotifier notifier;
  AsyncTransferSet notifying(configuration, logger, GetMonotonicTime, &notifier);
  std::vector<TestClient> clients;
  for (int i = 0; i < 3; ++i) clients.push_back(MakeTestClient("GET", "/"));
  notifying.SendHTTPResponseToClient(clients[0].request, HTTPResponse(200, UTF8Ref("0")));
  EXPECT_EQ(notifier.count, 1);
  // The loop has not taken the first one yet: it is awake already.
  notifying.SendHTTPResponseToClient(clients[1].request, HTTPResponse(200, UTF8Ref("1")));
  EXPECT_EQ(notifier.count, 1);
  SocketSet sockets;
  notifying.AddSockets(sockets);
  notifying.SendHTTPResponseToClient(clients[2].request, HTTPResponse(200, UTF8Ref("2")));
  EXPECT_EQ(notifier.count, 2);
  notifying.NotifyLoop();
  EXPECT_EQ(notifier.count, 3);
}

TEST(AsyncTransferRatesTest, ServerLimitsAreSharedAmongTransfers) {
  HTTPServerConfiguration configuration{UTF8Ref("TransferTest")};
  configuration.throttleKBPS = 300;
  configuration.dynamicThrottleMaxKBPS = 3;
  configuration.dynamicThrottlePercentage = 0.5;
  const TransferShares three = ComputeTransferShares(configuration, 3);
  EXPECT_EQ(three.staticBytesPerSecond, 102'400u);
  EXPECT_EQ(three.dynamicMaxBytesPerSecond, 1024u);
  EXPECT_EQ(three.dynamicMinBytesPerSecond, 0u);
  EXPECT_DOUBLE_EQ(three.percentage, 0.5 / 3);
  configuration.throttleKBPS = 1;
  EXPECT_EQ(ComputeTransferShares(configuration, 5000).staticBytesPerSecond, 1u);
}

TEST(AsyncTransferRatesTest, RequestsPaceWithinTheServerShares) {
  HTTPServerConfiguration configuration{UTF8Ref("TransferTest")};
  configuration.dynamicThrottleEnabled = true;
  RecordingServerLogger logger;
  struct Case {
    const char* name;
    std::initializer_list<std::pair<const char*, const char*>> headers;
    TransferShares shares;
    double maxRate;  // bytes per second
    double share;
  };
  const ThrottleGroupCounts groups{{"a", 2}, {"10.0.0.1", 3}};
  const Case cases[] = {
      {"server share", {}, {0, 0, 0, 102'400}, 102'400, 1},
      {"smaller request", {{"x-orv-download-bytespersecond", "50000"}}, {0, 0, 0, 102'400}, 50'000, 1},
      {"larger request", {{"x-orv-download-bytespersecond", "500000"}}, {0, 0, 0, 102'400}, 102'400, 1},
      {"group",
       {{"x-orv-download-bytespersecond", "100000"}, {"x-orv-download-throttlegroup", "a"}},
       {0, 0, 0, 0},
       50'000,
       1},
      {"address group",
       {{"x-orv-download-bytespersecond", "90000"}, {"x-orv-download-throttlegroup", "ipaddress"}},
       {0, 0, 0, 0},
       30'000,
       1},
      {"dynamic",
       {{"x-orv-dynamic-enabled", "1"}, {"x-orv-dynamic-maxbytespersecond", "8000"}, {"x-orv-dynamic-percentage", "250"}},
       {4000, 0, 0.25, 0},
       4000,
       0.25},
      {"dynamic request share",
       {{"x-orv-dynamic-enabled", "1"}, {"x-orv-dynamic-percentage", "10"}},
       {0, 0, 0.25, 0},
       -1,
       0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestClient client = MakeTestClient("GET", "/", c.headers);
    AsyncTransfer transfer(client.request, std::make_unique<AsyncHTTPResponseReader>(HTTPResponse(200, "x"), ""),
                           configuration, ReadDownloadThrottleHeaders(client.request->Headers(), client.request->ClientAddress()),
                           logger);
    transfer.SetRates(c.shares, groups);
    const double expected = c.maxRate < 0 ? RateOf(UINT64_MAX, 1'000'000) : RateOf(static_cast<std::uint64_t>(c.maxRate), 1'000'000);
    EXPECT_DOUBLE_EQ(transfer.Pacing().Policy().MaxRate(), expected);
    EXPECT_DOUBLE_EQ(transfer.Pacing().Policy().Share(), c.share);
  }
}

}  // namespace
