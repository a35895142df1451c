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
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Response {
  int status = 0;
  std::string head;
  std::string body;
};

// A blocking loopback client, plain or over TLS with an optional certificate.
class Client {
public:
  explicit Client(std::uint16_t port) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const timeval timeout{10, 0};
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
  }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  ~Client() {
    if (tls_ != nullptr) SSL_free(tls_);
    if (context_ != nullptr) SSL_CTX_free(context_);
    ::close(socket_);
  }

  bool StartTLS(const char* member = nullptr) {
    context_ = SSL_CTX_new(TLS_client_method());
    if (member != nullptr) {
      const AutoX509 certificate = TestPKI::LoadCertificate(member);
      const AutoEVPKey key = TestPKI::LoadKey(member);
      SSL_CTX_use_certificate(context_, certificate.get());
      SSL_CTX_use_PrivateKey(context_, key.get());
    }
    tls_ = SSL_new(context_);
    SSL_set_fd(tls_, socket_);
    return connected_ && SSL_connect(tls_) == 1;
  }
  Response Exchange(const std::string& method, const std::string& target) {
    const std::string bytes = method + " " + target + " HTTP/1.1\r\nHost: test\r\nContent-Length: 0\r\n\r\n";
    if (tls_ != nullptr)
      SSL_write(tls_, bytes.data(), static_cast<int>(bytes.size()));
    else
      ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return ReadResponse();
  }

private:
  Response ReadResponse() {
    Response response;
    std::size_t headEnd;
    while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos)
      if (!Fill()) return response;
    response.head = pending_.substr(0, headEnd + 2);
    pending_.erase(0, headEnd + 4);
    response.status = std::stoi(response.head.substr(9, 3));
    std::size_t length = 0;
    const std::size_t field = response.head.find("Content-Length: ");
    if (field != std::string::npos) length = std::stoul(response.head.substr(field + 16));
    while (pending_.size() < length)
      if (!Fill()) return Response{};
    response.body = pending_.substr(0, length);
    pending_.erase(0, length);
    return response;
  }
  bool Fill() {
    char buffer[4096];
    const int count = tls_ != nullptr ? SSL_read(tls_, buffer, sizeof buffer)
                                      : static_cast<int>(::recv(socket_, buffer, sizeof buffer, 0));
    if (count <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  int socket_ = -1;
  bool connected_ = false;
  SSL_CTX* context_ = nullptr;
  SSL* tls_ = nullptr;
  std::string pending_;
};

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

// A port that nothing listens on at the moment of asking.
std::uint16_t FreePort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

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
    Client client(port_);
    EXPECT_EQ(client.Exchange("GET", target).status, 403) << target;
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
    Client client(port_);
    ASSERT_TRUE(client.StartTLS(c.member));
    const Response response = client.Exchange("GET", "/state");
    EXPECT_EQ(response.status, 200) << (c.member ? c.member : "none");
    EXPECT_EQ(response.body, c.state) << (c.member ? c.member : "none");
  }
}

TEST_F(APIHTTPServerTest, TheStateIsDecidedOncePerConnection) {
  StartStateServer();
  Client client(port_);
  ASSERT_TRUE(client.StartTLS("client12"));
  EXPECT_EQ(client.Exchange("GET", "/state?mark").body, "1");
  // Verifying again would find the certificate untrusted.
  EXPECT_EQ(client.Exchange("GET", "/state").body, "1");

  Client other(port_);
  ASSERT_TRUE(other.StartTLS("client12"));
  EXPECT_EQ(other.Exchange("GET", "/state").body, "2");
}

TEST_F(APIHTTPServerTest, TheTLSAPIServerPublishesTheCACertificate) {
  configuration_.port = FreePort();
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
    Client probe(configuration_.port);
    if (probe.StartTLS()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (const auto& r : requests) {
    Client client(configuration_.port);
    ASSERT_TRUE(client.StartTLS());
    const Response response = client.Exchange(r.method, r.target);
    EXPECT_EQ(response.status, 200) << r.method << " " << r.target;
    EXPECT_NE(response.head.find("Content-Type: text/plain; charset=UTF-8"), std::string::npos) << response.head;
    EXPECT_EQ(response.body, pem) << r.method << " " << r.target;
  }
  // The request plug-in is there as well, behind the certificate check.
  Client client(configuration_.port);
  ASSERT_TRUE(client.StartTLS("registrar"));
  EXPECT_EQ(client.Exchange("GET", "/state").body, "1");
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
  configuration_.port = FreePort();
  Event failure;
  PlainServerSetup setup(configuration_, std::make_unique<StatePlugIn>(), failure);
  const SetOnExit stopServer{stop_};
  StartPlainAPIServer(setup, stop_);
  Response response;
  for (int attempt = 0; attempt < 100 && response.status == 0; ++attempt) {
    Client client(configuration_.port);
    response = client.Exchange("GET", "/state");
    if (response.status == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "0");
}

}  // namespace
