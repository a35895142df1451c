// A blocking loopback client for the tests of the HTTP servers: plain or over
// TLS (with an optional client certificate), optionally from a chosen local
// address. Responses are framed by their Content-Length; a response with
// status 0 means the connection ended (or the receive time-out passed) first.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <gtest/gtest.h>

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

struct TestHTTPResponse {
  int status = 0;
  std::string head;
  std::string body;
};

class TestHTTPClient {
public:
  // With "from", the local end is bound to that address first: 127.0.0.1 is
  // a loopback client, 127.0.0.2 is not.
  explicit TestHTTPClient(std::uint16_t port, const char* from = nullptr) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const timeval timeout{10, 0};
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    bool bound = true;
    if (from != nullptr) {
      sockaddr_in local{};
      local.sin_family = AF_INET;
      ::inet_pton(AF_INET, from, &local.sin_addr);
      bound = ::bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = bound && ::connect(socket_, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
  }
  TestHTTPClient(const TestHTTPClient&) = delete;
  TestHTTPClient& operator=(const TestHTTPClient&) = delete;
  ~TestHTTPClient() {
    if (tls_ != nullptr) SSL_free(tls_);
    if (context_ != nullptr) SSL_CTX_free(context_);
    ::close(socket_);
  }

  bool Connected() const noexcept { return connected_; }

  // Presents the certificate (none for null), with the further chain
  // certificate when given. True when the handshake succeeded.
  bool StartTLS(X509* certificate = nullptr, EVP_PKEY* key = nullptr, X509* chain = nullptr) {
    context_ = SSL_CTX_new(TLS_client_method());
    if (certificate != nullptr) {
      SSL_CTX_use_certificate(context_, certificate);
      SSL_CTX_use_PrivateKey(context_, key);
      if (chain != nullptr) SSL_CTX_add1_chain_cert(context_, chain);
    }
    tls_ = SSL_new(context_);
    SSL_set_fd(tls_, socket_);
    return connected_ && SSL_connect(tls_) == 1;
  }
  bool StartTLS(const CertificateAndKey& credentials) {
    return StartTLS(credentials.certificate.get(), credentials.key.get());
  }
  // The certificate the server presented; null before TLS or without one.
  AutoX509 PeerCertificate() const {
    return AutoX509(tls_ != nullptr ? SSL_get1_peer_certificate(tls_) : nullptr);
  }

  void Send(const std::string& bytes) {
    if (tls_ != nullptr)
      ASSERT_EQ(SSL_write(tls_, bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    else
      ASSERT_EQ(::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  // A request with the Host header, the further header lines (each ending
  // in CRLF) and no body.
  void SendRequest(const std::string& method, const std::string& target, const std::string& headers = "") {
    Send(method + " " + target + " HTTP/1.1\r\nHost: test\r\n" + headers + "\r\n");
  }
  TestHTTPResponse Request(const std::string& method, const std::string& target, const std::string& headers = "") {
    SendRequest(method, target, headers);
    return ReadResponse();
  }
  TestHTTPResponse Get(const std::string& target, const std::string& headers = "") {
    return Request("GET", target, headers);
  }

  // Bytes read, 0 at the end, -1 on a failure or time-out.
  int Receive(char* buffer, int size) {
    const int count = Read(buffer, size);
    if (tls_ != nullptr && count <= 0) return SSL_get_error(tls_, count) == SSL_ERROR_ZERO_RETURN ? 0 : -1;
    return count;
  }
  // The head of the next response only; its body stays to be read.
  TestHTTPResponse ReadHead() {
    TestHTTPResponse response;
    std::size_t headEnd;
    while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos)
      if (!Fill()) return response;
    response.head = pending_.substr(0, headEnd + 2);
    pending_.erase(0, headEnd + 4);
    response.status = std::stoi(response.head.substr(9, 3));
    return response;
  }
  TestHTTPResponse ReadResponse() {
    TestHTTPResponse response = ReadHead();
    if (response.status == 0) return response;
    std::size_t length = 0;
    const std::size_t field = response.head.find("Content-Length: ");
    if (field != std::string::npos) length = std::stoul(response.head.substr(field + 16));
    while (pending_.size() < length)
      if (!Fill()) return TestHTTPResponse{};
    response.body = pending_.substr(0, length);
    pending_.erase(0, length);
    return response;
  }
  // Reads until the server ends the connection (true) or nothing comes for
  // the receive time-out (false); what was read is added to "received".
  bool ReadUntilClosed(std::string* received = nullptr) {
    while (Fill()) {
      if (received != nullptr) *received += pending_;
      pending_.clear();
    }
    return closed_;
  }
  // True when the server closed the connection with nothing more to read.
  bool ClosedByServer() {
    char byte;
    return pending_.empty() && Receive(&byte, 1) == 0;
  }
  bool ReadableWithin(int milliseconds) const {
    pollfd entry{socket_, POLLIN, 0};
    return ::poll(&entry, 1, milliseconds) == 1;
  }

private:
  int Read(char* buffer, int size) {
    return tls_ != nullptr ? SSL_read(tls_, buffer, size)
                           : static_cast<int>(::recv(socket_, buffer, static_cast<std::size_t>(size), 0));
  }
  bool Fill() {
    char buffer[4096];
    errno = 0;
    const int count = Read(buffer, sizeof buffer);
    if (count <= 0) {
      closed_ = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
      return false;
    }
    pending_.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  int socket_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  SSL_CTX* context_ = nullptr;
  SSL* tls_ = nullptr;
  std::string pending_;
};

// One plain request on a connection of its own; the response framed by its
// Content-Length.
inline TestHTTPResponse SendTestHTTPRequest(std::uint16_t port, const std::string& request) {
  TestHTTPClient client(port);
  if (!client.Connected()) return TestHTTPResponse{};
  client.Send(request);
  return client.ReadResponse();
}
