#include "RootServer/APIHTTPServer.h"

#include "RootServer/APIServerSetup.h"
#include "RootServer/WebUICAPlugin.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Net/HTTPPlugIn.h"
#include "Shared/Portable/Net/HTTPPlugInInterface.h"
#include "Shared/Portable/Net/HTTPPlugInRegistry.h"
#include "Shared/Portable/Net/HTTPRequestParameters.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Portable/Zendrel/OpenSSL/TLSServerContext.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Net/TestHTTPClient.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/TestProcesses.h"

#include <gtest/gtest.h>

#include <openssl/ssl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* EmptyBody = "Content-Length: 0\r\n";

// Starts TLS presenting the test PKI member's certificate (none for null).
bool StartTLSAs(TestHTTPClient& client, const char* member) {
  if (member == nullptr) return client.StartTLS();
  const AutoX509 certificate = TestPKI::LoadCertificate(member);
  const AutoEVPKey key = TestPKI::LoadKey(member);
  return client.StartTLS(certificate.get(), key.get());
}

// Answers with the connection's certificate state as a digit; "mark" first
// sets the state to verified, as no verification could.
class StatePlugIn : public HTTPPlugIn {
public:
  StatePlugIn() : HTTPPlugIn(UTF8Ref("state"), false) {}
  void HandleRequest(std::unique_ptr<HTTPPlugInInterface> request) override {
    ClientConnection& connection = request->GetRequest()->Connection();
    if (request->GetRequest()->URL().ToStdString().find("mark") != std::string::npos)
      connection.SetCertificateState(ClientCertificateState::Verified);
    const std::string state = std::to_string(static_cast<int>(connection.CertificateState()));
    SendHTTPResponse(request->GetResponseReceiver(), MakeTextResponse200(UTF8Ref(state)));
  }
};

// Sets the event when the scope ends, so that a set-up made after the server's
// stop event can join its server thread.
struct SetOnExit {
  Event& event;
  ~SetOnExit() { event.Set(); }
};

class APIHTTPServerTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override {
    configuration_.port = 0;
    configuration_.bindAddressList.Assign(UTF8Ref("127.0.0.1"));
    writer_ = new RecordingLogWriter({"critical"});
    registration_ = std::make_unique<LogWriterRegistration>(std::unique_ptr<LogWriter>(writer_));
  }
  void TearDown() override {
    stop_.Set();
    if (loop_.joinable()) loop_.join();
    server_.reset();
    registration_.reset();
  }

  // The API server over the state plug-in, trusting the root of the test PKI.
  void StartStateServer() {
    registry_.Add(std::make_unique<StatePlugIn>());
    server_ = std::make_unique<APIHTTPServer>(configuration_, registry_, stop_, root_.get());
    server_->SetTLSContext(
        std::shared_ptr<ssl_ctx_st>(MakeTLSServerContext(Identity(), UTF8Ref("HIGH"), true).release(),
                                    TLSContextDeleter()));
    server_->RequestClientCertificates();
    port_ = server_->Sockets().front().LocalPort();
    loop_ = std::thread([this] { server_->Run(); });
  }
  static CertificateAndKey Identity() {
    const AutoX509 certificate = TestPKI::LoadCertificate("site");
    const AutoEVPKey key = TestPKI::LoadKey("site");
    return CertificateAndKey(certificate.get(), key.get());
  }

  TemporaryDirectory directory_;
  ScopedEnvironmentVariable hive_{"ORV_REGISTRY", directory_.Join("registry.db")};
  LoggingThreadScope loggingThread_;
  RecordingLogWriter* writer_ = nullptr;
  std::unique_ptr<LogWriterRegistration> registration_;
  HTTPServerConfiguration configuration_{UTF8Ref("APIServer")};
  AutoX509 root_ = TestPKI::LoadCertificate("root");
  HTTPPlugInRegistry registry_;
  Event stop_;
  std::unique_ptr<APIHTTPServer> server_;
  std::thread loop_;
  std::uint16_t port_ = 0;
};

TEST_F(APIHTTPServerTest, PlainHTTPIsForbiddenOnEveryPath) {
  configuration_.allowTLSMixedMode = true;
  StartStateServer();
  for (const char* target : {"/state", "/nothing-here"}) {
    TestHTTPClient client(port_);
    EXPECT_EQ(client.Request("GET", target, EmptyBody).status, 403) << target;
  }
}

TEST_F(APIHTTPServerTest, TheClientCertificateDecidesTheConnectionState) {
  StartStateServer();
  const struct {
    const char* member;
    const char* state;
  } cases[] = {
      {"registrar", "1"},  // issued by the trusted root
      {"client12", "2"},   // its chain does not reach the root without intermediates
      {nullptr, "2"},      // no certificate at all: still dispatched
  };
  for (const auto& c : cases) {
    TestHTTPClient client(port_);
    ASSERT_TRUE(StartTLSAs(client, c.member));
    const TestHTTPResponse response = client.Request("GET", "/state", EmptyBody);
    EXPECT_EQ(response.status, 200) << (c.member ? c.member : "none");
    EXPECT_EQ(response.body, c.state) << (c.member ? c.member : "none");
  }
}

TEST_F(APIHTTPServerTest, TheStateIsDecidedOncePerConnection) {
  StartStateServer();
  TestHTTPClient client(port_);
  ASSERT_TRUE(StartTLSAs(client, "client12"));
  EXPECT_EQ(client.Request("GET", "/state?mark", EmptyBody).body, "1");
  // Verifying again would find the certificate untrusted.
  EXPECT_EQ(client.Request("GET", "/state", EmptyBody).body, "1");

  TestHTTPClient other(port_);
  ASSERT_TRUE(StartTLSAs(other, "client12"));
  EXPECT_EQ(other.Request("GET", "/state", EmptyBody).body, "2");
}

TEST_F(APIHTTPServerTest, TheTLSAPIServerPublishesTheCACertificate) {
  configuration_.port = TestProcesses::FreePort();
  Event failure;
  TLSAPIServerSetup setup(configuration_, std::make_unique<StatePlugIn>(), root_.get(), Identity(), failure);
  const SetOnExit stopServer{stop_};
  StartTLSAPIServer(setup, stop_);

  const std::string pem = CertificatePEMText(root_.get());
  const struct {
    const char* method;
    const char* target;
  } requests[] = {{"GET", "/api/webui-ca-certificate"},
                  {"POST", "/api/webui-ca-certificate"},
                  {"GET", "/api/webui-ca-certificate?format=der&x=1"}};
  for (int attempt = 0; attempt < 100; ++attempt) {
    TestHTTPClient probe(configuration_.port);
    if (probe.StartTLS()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (const auto& r : requests) {
    TestHTTPClient client(configuration_.port);
    ASSERT_TRUE(client.StartTLS());
    const TestHTTPResponse response = client.Request(r.method, r.target, EmptyBody);
    EXPECT_EQ(response.status, 200) << r.method << " " << r.target;
    EXPECT_NE(response.head.find("Content-Type: text/plain; charset=UTF-8"), std::string::npos) << response.head;
    EXPECT_EQ(response.body, pem) << r.method << " " << r.target;
  }
  // The request plug-in is there as well, behind the certificate check.
  TestHTTPClient client(configuration_.port);
  ASSERT_TRUE(StartTLSAs(client, "registrar"));
  EXPECT_EQ(client.Request("GET", "/state", EmptyBody).body, "1");
  EXPECT_FALSE(failure.Wait(0));
}

TEST_F(APIHTTPServerTest, ABadTLSIdentityEndsTheServerWithACriticalLine) {
  Event failure;
  TLSAPIServerSetup setup(configuration_, std::make_unique<StatePlugIn>(), root_.get(), CertificateAndKey(),
                          failure);
  const SetOnExit stopServer{stop_};
  StartTLSAPIServer(setup, stop_);
  ASSERT_TRUE(failure.Wait(30'000'000));
  ASSERT_TRUE(writer_->WaitUntilWritten(1));
  EXPECT_EQ(writer_->Written().front().rfind("Error in API server: ", 0), 0u) << writer_->Written().front();
}

TEST_F(APIHTTPServerTest, PlainServersThatCannotListenSayWhichServerDied) {
  const struct {
    void (*start)(PlainServerSetup&, Event&);
    const char* prefix;
  } servers[] = {{StartDataServer, "Error in DataServer server: "}, {StartPlainAPIServer, "Error in API server: "}};
  // The port is taken and the stop event ends the attempts to listen.
  registry_.Add(std::make_unique<StatePlugIn>());
  server_ = std::make_unique<APIHTTPServer>(configuration_, registry_, stop_, root_.get());
  configuration_.port = server_->Sockets().front().LocalPort();
  stop_.Set();
  for (const auto& s : servers) {
    const std::size_t before = writer_->Written().size();
    Event failure;
    PlainServerSetup setup(configuration_, std::make_unique<StatePlugIn>(), failure);
    s.start(setup, stop_);
    ASSERT_TRUE(failure.Wait(30'000'000)) << s.prefix;
    // The listening sockets log their own failure first; lines are written
    // by the logging thread, a little later.
    const auto logged = [&] {
      const std::vector<std::string> written = writer_->Written();
      return std::any_of(written.begin() + static_cast<std::ptrdiff_t>(before), written.end(),
                         [&](const std::string& line) { return line.rfind(s.prefix, 0) == 0; });
    };
    for (int attempt = 0; attempt < 1500 && !logged(); ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(logged()) << s.prefix;
  }
}

TEST_F(APIHTTPServerTest, ThePlainAPIServerServesItsPlugInWithoutTLS) {
  configuration_.port = TestProcesses::FreePort();
  Event failure;
  PlainServerSetup setup(configuration_, std::make_unique<StatePlugIn>(), failure);
  const SetOnExit stopServer{stop_};
  StartPlainAPIServer(setup, stop_);
  TestHTTPResponse response;
  for (int attempt = 0; attempt < 100 && response.status == 0; ++attempt) {
    TestHTTPClient client(configuration_.port);
    if (client.Connected()) response = client.Request("GET", "/state", EmptyBody);
    if (response.status == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "0");
}

}  // namespace
