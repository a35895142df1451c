#include "Shared/Portable/Zendrel/HTTP/HTTPRequestSender.h"

#include "Shared/Portable/Zendrel/HTTP/CurlError.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequestOptions.h"
#include "tests/Support/LoopbackEndpoint.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// Answers each of `count` TLS connections with one "200 OK" response whose
// body is "secure", asking for a client certificate when told to.
class LoopbackTLSServer {
public:
  LoopbackTLSServer(const LoopbackTLSIdentity& identity, bool askForClientCertificate, int count) {
    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context_, identity.certificate.get());
    SSL_CTX_use_PrivateKey(context_, identity.key.get());
    if (askForClientCertificate)
      SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, [](int, X509_STORE_CTX*) { return 1; });
    listener_ = ListenOnLoopback(port_);
    thread_ = std::thread([this, count] {
      // A client that gives up writes no more: the reply then fails with
      // EPIPE instead of ending the test program.
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
      for (int i = 0; i < count; ++i) ServeOne();
    });
  }
  ~LoopbackTLSServer() {
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
    SSL_CTX_free(context_);
  }

  std::string URL(const char* host = "127.0.0.1") const {
    return std::string("https://") + host + ":" + std::to_string(port_) + "/";
  }
  std::string ClientName() {
    std::lock_guard lock(mutex_);
    return clientName_;
  }

private:
  void ServeOne() {
    const int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
      if (X509* peer = SSL_get1_peer_certificate(ssl)) {
        char name[256] = {};
        X509_NAME_get_text_by_NID(X509_get_subject_name(peer), NID_commonName, name, sizeof name);
        std::lock_guard lock(mutex_);
        clientName_ = name;
        X509_free(peer);
      }
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecure";
      SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    close(fd);
  }

  SSL_CTX* context_ = nullptr;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::string clientName_;
};

std::string Fetch(const HTTPRequestOptions& options, const std::string& url) {
  HTTPRequestSender sender(options);
  sender.StartRequest("GET", url);
  DataReceiver::ReceiveAll(sender.StartBody(0), ConstData());
  sender.EndRequest();
  if (sender.GetStatusCode() != 200) return "status " + std::to_string(sender.GetStatusCode());
  std::string body;
  char buffer[64];
  while (!sender.AtEnd()) {
    MutableData range(buffer, sizeof buffer);
    sender.ReadSome(range);
    body.append(buffer, static_cast<std::size_t>(reinterpret_cast<char*>(range.begin) - buffer));
  }
  return body;
}

std::int32_t FailureCode(const HTTPRequestOptions& options, const std::string& url) {
  try {
    Fetch(options, url);
  } catch (const curl::Error& e) {
    return e.GetEasyCode();
  }
  return 0;
}

class HTTPRequestSenderTLS : public ::testing::Test {
protected:
  LoopbackTLSIdentity server{"127.0.0.1"};
};

TEST_F(HTTPRequestSenderTLS, RefusesAServerItCannotVerify) {
  LoopbackTLSServer tls(server, false, 1);
  HTTPRequestOptions options;
  EXPECT_EQ(FailureCode(options, tls.URL()), CURLE_PEER_FAILED_VERIFICATION);
}

TEST_F(HTTPRequestSenderTLS, TrustsAnAddedCertificateOrAuthorityFile) {
  {
    LoopbackTLSServer tls(server, false, 1);
    HTTPRequestOptions options;
    options.trustedCertificate = server.certificate.get();
    EXPECT_EQ(Fetch(options, tls.URL()), "secure");
  }
  {
    char path[] = "/tmp/sender-ca-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string pem = server.PEM();
    ASSERT_EQ(write(fd, pem.data(), pem.size()), static_cast<ssize_t>(pem.size()));
    close(fd);
    LoopbackTLSServer tls(server, false, 1);
    HTTPRequestOptions options;
    options.caFile = path;
    EXPECT_EQ(Fetch(options, tls.URL()), "secure");
    unlink(path);
  }
}

TEST_F(HTTPRequestSenderTLS, ChecksTheHostNameUnlessTurnedOff) {
  LoopbackTLSServer tls(server, false, 2);
  HTTPRequestOptions options;
  options.trustedCertificate = server.certificate.get();
  // The certificate names 127.0.0.1 only.
  EXPECT_EQ(FailureCode(options, tls.URL("localhost")), CURLE_PEER_FAILED_VERIFICATION);
  options.verifyHost = false;
  EXPECT_EQ(Fetch(options, tls.URL("localhost")), "secure");
}

TEST_F(HTTPRequestSenderTLS, VerifyCallbackDecidesOnTheChain) {
  LoopbackTLSServer tls(server, false, 2);
  HTTPRequestOptions options;
  bool accept = true;
  options.verifyCallback = [](x509_store_ctx_st*, void* data) { return *static_cast<bool*>(data); };
  options.verifyCallbackData = &accept;
  EXPECT_EQ(Fetch(options, tls.URL()), "secure");
  accept = false;
  EXPECT_NE(FailureCode(options, tls.URL()), 0);
}

TEST_F(HTTPRequestSenderTLS, PresentsTheClientCertificate) {
  LoopbackTLSIdentity client("Test Client");
  LoopbackTLSServer tls(server, true, 1);
  HTTPRequestOptions options;
  options.trustedCertificate = server.certificate.get();
  options.clientCertificate = client.certificate.get();
  options.clientKey = client.key.get();
  EXPECT_EQ(Fetch(options, tls.URL()), "secure");
  EXPECT_EQ(tls.ClientName(), "Test Client");
}

}  // namespace
