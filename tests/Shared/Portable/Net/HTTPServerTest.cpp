#include "Shared/Portable/Net/HTTPServer.h"

#include "Shared/Portable/Net/HTTPPlugIn.h"
#include "Shared/Portable/Net/HTTPPlugInInterface.h"
#include "Shared/Portable/Net/HTTPPlugInRegistry.h"
#include "Shared/Portable/Net/HTTPRequestParameters.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Net/RecordingHTTPServerLogger.h"
#include "tests/Shared/Portable/Net/TestHTTPClient.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Answers "<plug-in name> <method> <target> body=<body>" after reading the
// whole body, unless told to read none of it; on the loop thread unless told
// to use a request thread.
class EchoPlugIn : public HTTPPlugIn {
public:
  EchoPlugIn(const char* name, bool readBody = true, bool threaded = false)
      : HTTPPlugIn(UTF8Ref(std::string_view(name)), threaded), name_(name), readBody_(readBody) {}
  void HandleRequest(std::unique_ptr<HTTPPlugInInterface> request) override {
    std::string body;
    if (readBody_) {
      std::vector<std::uint8_t> bytes(request->GetRequestContentLength());
      request->Read(MutableData(bytes.data(), bytes.data() + bytes.size()));
      body.assign(bytes.begin(), bytes.end());
    }
    const auto& head = *request->GetRequest();
    SendHTTPResponse(request->GetResponseReceiver(),
                     MakeTextResponse200(UTF8Ref(name_ + " " + head.Method().ToStdString() + " " +
                                                 head.URL().ToStdString() + " body=" + body)));
  }

private:
  std::string name_;
  bool readBody_;
};

// A threaded plug-in whose requests wait until the test opens the gate.
class GatedPlugIn : public HTTPPlugIn {
public:
  GatedPlugIn() : HTTPPlugIn(UTF8Ref("gated"), true) {}
  void HandleRequest(std::unique_ptr<HTTPPlugInInterface> request) override {
    {
      std::unique_lock hold(lock_);
      ++waiting_;
      changed_.notify_all();
      changed_.wait(hold, [this] { return open_; });
    }
    SendHTTPResponse(request->GetResponseReceiver(), MakeTextResponse200(UTF8Ref("through")));
  }
  void Open() {
    const std::lock_guard hold(lock_);
    open_ = true;
    changed_.notify_all();
  }
  bool WaitForWaiting(int count) {
    std::unique_lock hold(lock_);
    return changed_.wait_for(hold, 10s, [&] { return waiting_ >= count; });
  }

private:
  std::mutex lock_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool open_ = false;
};

// Waits for a body that never comes, and notes how the wait ended.
class StuckPlugIn : public HTTPPlugIn {
public:
  StuckPlugIn() : HTTPPlugIn(UTF8Ref("stuck"), true) {}
  void HandleRequest(std::unique_ptr<HTTPPlugInInterface> request) override {
    started_.set_value();
    try {
      std::uint8_t byte;
      request->Read(MutableData(&byte, &byte + 1));
    } catch (const HTTPPlugInAbortException&) {
      aborted_ = true;
      throw;
    }
  }
  std::promise<void> started_;
  std::atomic<bool> aborted_{false};
};

// Answers whether the client presented a certificate.
class CertificatePlugIn : public HTTPPlugIn {
public:
  CertificatePlugIn() : HTTPPlugIn(UTF8Ref("whoami"), false) {}
  void HandleRequest(std::unique_ptr<HTTPPlugInInterface> request) override {
    const bool presented = request->GetRequest()->Connection().PeerCertificate() != nullptr;
    SendHTTPResponse(request->GetResponseReceiver(),
                     MakeTextResponse200(presented ? UTF8Ref("certificate") : UTF8Ref("anonymous")));
  }
};

class HTTPServerTest : public TemporaryHive {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override {
    previousLogger_ = &GetHTTPServerLogger();
    SetHTTPServerLogger(logger_);
    configuration_.port = 0;
    configuration_.bindAddressList.Assign(UTF8Ref("127.0.0.1"));
    configuration_.serverRoot = FileLocation(UTF8Ref(directory_.Join("root")));
  }
  void TearDown() override {
    Stop();
    SetHTTPServerLogger(*previousLogger_);
  }

  void Start(bool requestClientCertificates = false) {
    server_ = MakeServer();
    if (requestClientCertificates) server_->RequestClientCertificates();
    port_ = server_->Sockets().front().LocalPort();
    loop_ = std::thread([this] { server_->Run(); });
  }
  virtual std::unique_ptr<HTTPServer> MakeServer() {
    return std::make_unique<HTTPServer>(configuration_, registry_, stop_);
  }
  void Stop() {
    stop_.Set();
    if (loop_.joinable()) loop_.join();
    server_.reset();
  }
  TestHTTPResponse Get(const std::string& target) { return TestHTTPClient(port_).Get(target); }

  RecordingHTTPServerLogger logger_;
  HTTPServerLogger* previousLogger_ = nullptr;
  HTTPServerConfiguration configuration_{UTF8Ref("ORVRelay")};
  HTTPPlugInRegistry registry_;
  Event stop_;
  std::unique_ptr<HTTPServer> server_;
  std::thread loop_;
  std::uint16_t port_ = 0;
};

TEST(HTTPPlugInRegistryTest, FindsTheLongestRegisteredPrefixWithoutCase) {
  HTTPPlugInRegistry registry;
  auto api = std::make_unique<EchoPlugIn>("api");
  auto computers = std::make_unique<EchoPlugIn>("Api/Computers");
  auto older = std::make_unique<EchoPlugIn>("site");
  auto newer = std::make_unique<EchoPlugIn>("SITE");
  HTTPPlugIn* const apiPlugIn = api.get();
  HTTPPlugIn* const computersPlugIn = computers.get();
  HTTPPlugIn* const newerPlugIn = newer.get();
  registry.Add(std::move(api));
  registry.Add(std::move(computers));
  registry.Add(std::move(older));
  registry.Add(std::move(newer));
  struct Case {
    const char* path;
    HTTPPlugIn* plugIn;
  };
  const Case cases[] = {
      {"/API/Computers", computersPlugIn}, {"/api/computers/5", computersPlugIn}, {"/api/other/5", apiPlugIn},
      {"/api", apiPlugIn},                 {"/%61pi/x", apiPlugIn},               {"api", apiPlugIn},
      {"/apis", nullptr},                  {"/", nullptr},                        {"/Site/file", newerPlugIn},
  };
  for (const Case& c : cases) EXPECT_EQ(registry.Find(UTF8Ref(std::string_view(c.path))), c.plugIn) << c.path;

  auto loading = std::make_unique<EchoPlugIn>("loading");
  HTTPPlugIn* const loadingPlugIn = loading.get();
  registry.SetLoadingPlugIn(std::move(loading));
  EXPECT_EQ(registry.Find(UTF8Ref("/anything/else")), loadingPlugIn);
  EXPECT_EQ(registry.Find(UTF8Ref("/api/x")), apiPlugIn);
}

TEST_F(HTTPServerTest, ServesPlugInsWithKeepAliveAndPipelining) {
  registry_.Add(std::make_unique<EchoPlugIn>("api"));
  Start();
  TestHTTPClient client(port_);
  client.Send("POST /API/Computers?x=1 HTTP/1.1\r\nHost: test\r\nContent-Length: 5\r\n\r\nhello");
  TestHTTPResponse first = client.ReadResponse();
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.body, "api POST /API/Computers?x=1 body=hello");
  EXPECT_NE(first.head.find("Strict-Transport-Security: max-age=31536000; includeSubDomains"), std::string::npos);

  client.Send("GET /api/a HTTP/1.1\r\nHost: test\r\n\r\nPOST /api/b HTTP/1.1\r\nHost: test\r\nContent-Length: 2\r\n\r\nokGET /api/c HTTP/1.1\r\nHost: test\r\nConnection: CLOSE\r\n\r\n");
  EXPECT_EQ(client.ReadResponse().body, "api GET /api/a body=");
  EXPECT_EQ(client.ReadResponse().body, "api POST /api/b body=ok");
  EXPECT_EQ(client.ReadResponse().body, "api GET /api/c body=");
  EXPECT_TRUE(client.ClosedByServer());
  EXPECT_TRUE(logger_.Contains("debug: /api/a - 127.0.0.1"));
}

TEST_F(HTTPServerTest, DrainsABodyTheHandlerLeftUnread) {
  registry_.Add(std::make_unique<EchoPlugIn>("lazy", false));
  Start();
  TestHTTPClient client(port_);
  client.Send("POST /lazy HTTP/1.1\r\nHost: test\r\nContent-Length: 10\r\n\r\n0123456789");
  EXPECT_EQ(client.ReadResponse().body, "lazy POST /lazy body=");
  client.Send("GET /lazy/2 HTTP/1.1\r\nHost: test\r\n\r\n");
  EXPECT_EQ(client.ReadResponse().body, "lazy GET /lazy/2 body=");
}

TEST_F(HTTPServerTest, AnswersBadHeadsAndPathlessTargetsAndCloses) {
  registry_.Add(std::make_unique<EchoPlugIn>("api"));
  Start();
  struct Case {
    const char* request;
    int status;
  };
  const Case cases[] = {
      {"GET /api HTTP/1.1\r\n\r\n", 400},
      {"OPTIONS /api HTTP/1.1\r\nHost: test\r\n\r\n", 501},
      {"POST /api HTTP/1.1\r\nHost: test\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
      {"GET * HTTP/1.1\r\nHost: test\r\n\r\n", 404},
      {"CONNECT test:443 HTTP/1.1\r\nHost: test\r\n\r\n", 404},
  };
  for (const Case& c : cases) {
    TestHTTPClient client(port_);
    client.Send(c.request);
    EXPECT_EQ(client.ReadResponse().status, c.status) << c.request;
    EXPECT_TRUE(client.ClosedByServer()) << c.request;
  }
}

TEST_F(HTTPServerTest, DefaultHandlerServesFilesOrRefuses) {
  std::filesystem::create_directories(directory_.Join("root"));
  std::ofstream(directory_.Join("root/file.txt")) << "contents";
  Start();
  const TestHTTPResponse file = Get("/file.txt");
  EXPECT_EQ(file.status, 200);
  EXPECT_EQ(file.body, "contents");
  EXPECT_EQ(Get("/missing").status, 404);
  TestHTTPClient post(port_);
  post.Send("POST /file.txt HTTP/1.1\r\nHost: test\r\nContent-Length: 0\r\n\r\n");
  EXPECT_EQ(post.ReadResponse().status, 405);
  Stop();

  configuration_.fileServing = false;
  stop_.Reset();
  Start();
  EXPECT_EQ(Get("/file.txt").status, 501);
}

class RefusingServer : public HTTPServer {
public:
  using HTTPServer::HTTPServer;

protected:
  bool IsPlugInAllowed(HTTPRequestParameters& request, HTTPPlugIn*) override {
    return request.URL() != UTF8Ref("/forbidden/x") && request.URL() != UTF8Ref("/nothing");
  }
  std::int32_t AcceptRequest(const std::shared_ptr<HTTPRequestParameters>& request, const std::atomic<bool>&,
                             const HTTPServerConfiguration&) override {
    return request->URL() == UTF8Ref("/taken") ? 0 : 1;
  }
};

class RefusingServerTest : public HTTPServerTest {
protected:
  std::unique_ptr<HTTPServer> MakeServer() override {
    return std::make_unique<RefusingServer>(configuration_, registry_, stop_);
  }
};

TEST_F(RefusingServerTest, AnswersForbiddenWhenThePlugInIsNotAllowed) {
  registry_.Add(std::make_unique<EchoPlugIn>("forbidden"));
  Start();
  EXPECT_EQ(Get("/forbidden/x").status, 403);
  EXPECT_EQ(Get("/nothing").status, 403);
  EXPECT_EQ(Get("/forbidden/y").status, 200);
  // A request the hook took over gets no answer from the server.
  EXPECT_EQ(Get("/taken").status, 0);
}

// Shows how the loop waited and in which pass each request was dispatched.
class ObservedServer : public HTTPServer {
public:
  using HTTPServer::HTTPServer;
  using HTTPServer::TimedOutWaits;

  std::vector<int> DispatchPasses() {
    const std::lock_guard hold(lock_);
    return dispatchPasses_;
  }

protected:
  void Maintenance(SocketSet&) override { ++passes_; }
  void OnRequest(HTTPRequestParameters&) override {
    const std::lock_guard hold(lock_);
    dispatchPasses_.push_back(passes_);
  }

private:
  int passes_ = 0;
  std::mutex lock_;
  std::vector<int> dispatchPasses_;
};

class ObservedServerTest : public HTTPServerTest {
protected:
  std::unique_ptr<HTTPServer> MakeServer() override {
    return std::make_unique<ObservedServer>(configuration_, registry_, stop_);
  }
  ObservedServer& Observed() { return static_cast<ObservedServer&>(*server_); }
};

TEST_F(ObservedServerTest, AFinishedRequestThreadWakesTheLoopToReadItsConnectionAgain) {
  registry_.Add(std::make_unique<EchoPlugIn>("threaded", true, true));
  Start();
  TestHTTPClient client(port_);
  ASSERT_TRUE(client.Connected());
  constexpr int Requests = 50;
  const std::uint64_t before = Observed().TimedOutWaits();
  for (int i = 0; i < Requests; ++i) {
    const std::string target = "/threaded/" + std::to_string(i);
    client.Send("GET " + target + " HTTP/1.1\r\nHost: test\r\n\r\n");
    ASSERT_EQ(client.ReadResponse().body, "threaded GET " + target + " body=");
  }
  // Left to the tick, the connection of every request but the last would be
  // taken back only when a wait timed out.
  EXPECT_LT(Observed().TimedOutWaits() - before, static_cast<std::uint64_t>(Requests / 2));
}

TEST_F(ObservedServerTest, AcceptsEveryWaitingClientInOnePass) {
  registry_.Add(std::make_unique<EchoPlugIn>("api"));
  server_ = MakeServer();
  port_ = server_->Sockets().front().LocalPort();
  // All of them wait in the backlog, their requests sent, before the loop runs.
  constexpr int Clients = 20;
  std::vector<std::unique_ptr<TestHTTPClient>> clients;
  for (int i = 0; i < Clients; ++i) {
    clients.push_back(std::make_unique<TestHTTPClient>(port_));
    ASSERT_TRUE(clients.back()->Connected());
    clients.back()->Send("GET /api/" + std::to_string(i) + " HTTP/1.1\r\nHost: test\r\n\r\n");
  }
  loop_ = std::thread([this] { server_->Run(); });
  for (int i = 0; i < Clients; ++i)
    EXPECT_EQ(clients[static_cast<std::size_t>(i)]->ReadResponse().body, "api GET /api/" + std::to_string(i) + " body=");
  const std::vector<int> passes = Observed().DispatchPasses();
  ASSERT_EQ(passes.size(), static_cast<std::size_t>(Clients));
  for (int pass : passes) EXPECT_EQ(pass, passes.front());
}

TEST_F(HTTPServerTest, AnswersServerTooBusyAtTheThreadLimit) {
  StoreValue("Software\\Orvane\\HestralClient\\Settings\\Client\\_HTTPServer_ThreadLimit_gated", "value", REG_SZ,
             TextBytes("2"));
  auto gated = std::make_unique<GatedPlugIn>();
  GatedPlugIn& plugIn = *gated;
  EXPECT_EQ(plugIn.ThreadLimit(), 2);
  registry_.Add(std::move(gated));
  Start();
  TestHTTPClient first(port_);
  TestHTTPClient second(port_);
  first.Send("GET /gated HTTP/1.1\r\nHost: test\r\n\r\n");
  second.Send("GET /gated HTTP/1.1\r\nHost: test\r\n\r\n");
  ASSERT_TRUE(plugIn.WaitForWaiting(2));
  const TestHTTPResponse busy = Get("/gated");
  EXPECT_EQ(busy.status, 503);
  EXPECT_EQ(busy.body, "Server too busy");
  EXPECT_NE(busy.head.find("Content-Type: text/plain; charset=UTF-8"), std::string::npos);
  plugIn.Open();
  EXPECT_EQ(first.ReadResponse().body, "through");
  EXPECT_EQ(second.ReadResponse().body, "through");
  EXPECT_EQ(Get("/gated").body, "through");
}

TEST_F(HTTPServerTest, StoppingAbortsRunningHandlers) {
  auto stuck = std::make_unique<StuckPlugIn>();
  StuckPlugIn& plugIn = *stuck;
  registry_.Add(std::move(stuck));
  Start();
  TestHTTPClient client(port_);
  client.Send("POST /stuck HTTP/1.1\r\nHost: test\r\nContent-Length: 100\r\n\r\n");
  ASSERT_EQ(plugIn.started_.get_future().wait_for(10s), std::future_status::ready);
  Stop();
  EXPECT_TRUE(plugIn.aborted_);
  EXPECT_TRUE(client.ClosedByServer());
}

TEST_F(HTTPServerTest, LeavesClientsInTheBacklogAtMaxConnections) {
  configuration_.maxConnections = 1;
  registry_.Add(std::make_unique<EchoPlugIn>("api"));
  Start();
  auto idle = std::make_unique<TestHTTPClient>(port_);
  idle->Send("GET /api HT");
  std::this_thread::sleep_for(50ms);
  TestHTTPClient waiting(port_);
  ASSERT_TRUE(waiting.Connected());
  waiting.Send("GET /api/waiting HTTP/1.1\r\nHost: test\r\n\r\n");
  EXPECT_FALSE(waiting.ReadableWithin(300));
  idle.reset();
  EXPECT_EQ(waiting.ReadResponse().body, "api GET /api/waiting body=");
}

TEST_F(HTTPServerTest, ClosesIdleConnectionsAfterTheReadTimeOut) {
  configuration_.readTimeOutMicroseconds = 100'000;
  Start();
  TestHTTPClient client(port_);
  EXPECT_TRUE(client.ClosedByServer());
  EXPECT_TRUE(logger_.Contains("debug: Closing HTTP connection on 127.0.0.1"));
}

// A certificate and key made here, so the test does not wait for RSA-4096.
std::shared_ptr<const CertificateAndKey> MakeCredentials() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* certificate = X509_new();
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("test server"), -1,
                             -1, 0);
  X509_set_issuer_name(certificate, name);
  X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
  X509_set_pubkey(certificate, key);
  X509_sign(certificate, key, EVP_sha256());
  auto pair = std::make_shared<const CertificateAndKey>(certificate, key);
  X509_free(certificate);
  EVP_PKEY_free(key);
  return pair;
}

TEST_F(HTTPServerTest, ServesTLSAndMixedMode) {
  registry_.Add(std::make_unique<EchoPlugIn>("api"));
  configuration_.useTLS = true;
  configuration_.certificateFile = FileLocation(UTF8Ref(directory_.Join("absent.pem")));
  configuration_.tlsCredentials = MakeCredentials();
  Start();
  {
    TestHTTPClient client(port_);
    ASSERT_TRUE(client.StartTLS());
    client.Send("GET /api/secure HTTP/1.1\r\nHost: test\r\n\r\n");
    EXPECT_EQ(client.ReadResponse().body, "api GET /api/secure body=");
  }
  EXPECT_EQ(Get("/api/plain").status, 0);  // a plain client on a TLS-only server gets nothing
  Stop();

  // Mixed mode: the first byte decides.
  configuration_.allowTLSMixedMode = true;
  stop_.Reset();
  Start();
  TestHTTPClient secure(port_);
  ASSERT_TRUE(secure.StartTLS());
  secure.Send("GET /api/secure HTTP/1.1\r\nHost: test\r\n\r\n");
  EXPECT_EQ(secure.ReadResponse().body, "api GET /api/secure body=");
  EXPECT_EQ(Get("/api/plain").body, "api GET /api/plain body=");
}

TEST_F(HTTPServerTest, AsksTLSClientsForCertificates) {
  registry_.Add(std::make_unique<CertificatePlugIn>());
  configuration_.useTLS = true;
  configuration_.certificateFile = FileLocation(UTF8Ref(directory_.Join("absent.pem")));
  configuration_.tlsCredentials = MakeCredentials();
  Start(true);
  const auto clientCredentials = MakeCredentials();
  TestHTTPClient withCertificate(port_);
  ASSERT_TRUE(withCertificate.StartTLS(*clientCredentials));
  withCertificate.Send("GET /whoami HTTP/1.1\r\nHost: test\r\n\r\n");
  EXPECT_EQ(withCertificate.ReadResponse().body, "certificate");
  TestHTTPClient without(port_);
  ASSERT_TRUE(without.StartTLS());
  without.Send("GET /whoami HTTP/1.1\r\nHost: test\r\n\r\n");
  EXPECT_EQ(without.ReadResponse().body, "anonymous");
}

TEST_F(HTTPServerTest, NeedsAListeningSocketAndStopsWhenTold) {
  stop_.Set();
  Start();
  loop_.join();
  stop_.Reset();
  HTTPServerConfiguration taken = configuration_;
  taken.port = port_;
  Event stop;
  stop.Set();
  EXPECT_THROW(HTTPServer(taken, registry_, stop), HTTPServerInitalizationError);
}

}  // namespace
