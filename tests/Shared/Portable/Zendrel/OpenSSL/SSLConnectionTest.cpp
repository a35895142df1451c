#include "Shared/Portable/Zendrel/OpenSSL/SSLConnection.h"

#include "Shared/Portable/Net/SocketError.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace {

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* object) const noexcept { Free(object); }
};
using ContextHolder = std::unique_ptr<SSL_CTX, Deleter<SSL_CTX, SSL_CTX_free>>;
using SSLHolder = std::unique_ptr<SSL, Deleter<SSL, SSL_free>>;
using KeyHolder = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertificateHolder = std::unique_ptr<X509, Deleter<X509, X509_free>>;

// A server context with a throw-away self-signed P-256 certificate; the client
// in these tests checks nothing about it.
ContextHolder MakeServerContext() {
  KeyHolder key(EVP_EC_gen("P-256"));
  CertificateHolder certificate(X509_new());
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("test server"), -1,
                             -1, 0);
  X509_set_issuer_name(certificate.get(), name);
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
  X509_set_pubkey(certificate.get(), key.get());
  X509_sign(certificate.get(), key.get(), EVP_sha256());
  ContextHolder context(SSL_CTX_new(TLS_server_method()));
  SSL_CTX_use_certificate(context.get(), certificate.get());
  SSL_CTX_use_PrivateKey(context.get(), key.get());
  return context;
}

class SSLConnectionTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override {
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets_.data()), 0);
    for (int socket : sockets_) ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
    serverContext_ = MakeServerContext();
    ASSERT_NE(serverContext_, nullptr);
    server_.Create(serverContext_.get());
    server_.SetSocket(sockets_[0]);
    clientContext_.reset(SSL_CTX_new(TLS_client_method()));
    client_.reset(SSL_new(clientContext_.get()));
    SSL_set_fd(client_.get(), sockets_[1]);
    SSL_set_connect_state(client_.get());
  }

  void TearDown() override {
    server_ = SSLConnection();
    client_.reset();
    for (int socket : sockets_)
      if (socket >= 0) ::close(socket);
  }

  // Both ends take turns on the one thread until both have finished.
  void Handshake() {
    int serverState = 2;
    int clientResult = 0;
    for (int turn = 0; turn < 20 && (serverState != 0 || clientResult != 1); ++turn) {
      if (serverState != 0) serverState = server_.Accept();
      if (clientResult != 1) clientResult = SSL_do_handshake(client_.get());
    }
    ASSERT_EQ(serverState, 0);
    ASSERT_EQ(clientResult, 1);
    // The client takes in the session tickets sent after the handshake, so
    // that closing its end later leaves nothing unread (which would reset
    // the connection instead of closing it).
    char none = 0;
    ASSERT_LE(SSL_read(client_.get(), &none, 1), 0);
    ASSERT_EQ(SSL_get_error(client_.get(), -1), SSL_ERROR_WANT_READ);
  }

  void CloseClientSocket() {
    ::close(sockets_[1]);
    sockets_[1] = -1;
  }

  std::array<int, 2> sockets_{-1, -1};
  ContextHolder serverContext_;
  ContextHolder clientContext_;
  SSLConnection server_;
  SSLHolder client_;
};

TEST_F(SSLConnectionTest, WaitsForThePeerAndCarriesDataBothWays) {
  // Nothing from the client yet: the handshake waits to read.
  EXPECT_EQ(server_.Accept(), SSL_ERROR_WANT_READ);
  Handshake();

  std::array<std::uint8_t, 64> buffer{};
  MutableData free(buffer.data(), buffer.size());
  EXPECT_EQ(server_.Read(free), 0u);
  EXPECT_EQ(free.begin, buffer.data());
  EXPECT_EQ(free.end, buffer.data() + buffer.size());

  const std::string_view request = "GET / HTTP/1.1\r\n\r\n";
  ASSERT_EQ(SSL_write(client_.get(), request.data(), static_cast<int>(request.size())),
            static_cast<int>(request.size()));
  EXPECT_EQ(server_.Read(free), request.size());
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(buffer.data()), request.size()), request);
  EXPECT_EQ(free.begin, buffer.data() + request.size());

  const std::string_view answer = "HTTP/1.1 204 No Content\r\n\r\n";
  ConstData pending(answer);
  EXPECT_EQ(server_.Write(pending), answer.size());
  EXPECT_TRUE(pending.Empty());
  std::array<char, 64> received{};
  ASSERT_EQ(SSL_read(client_.get(), received.data(), static_cast<int>(received.size())),
            static_cast<int>(answer.size()));
  EXPECT_EQ(std::string_view(received.data(), answer.size()), answer);

  // Empty ranges move nothing and are not errors.
  MutableData noRoom;
  ConstData nothing;
  EXPECT_EQ(server_.Read(noRoom), 0u);
  EXPECT_EQ(server_.Write(nothing), 0u);
}

// A peer that goes away is a closed connection, whether it says so or not,
// and whether or not the handshake had finished.
TEST_F(SSLConnectionTest, PeerThatClosesRaisesSocketClosedError) {
  struct Case {
    const char* name;
    bool handshakeFirst;
    bool closeNotify;
  };
  for (const Case& c : {Case{"close_notify after the handshake", true, true},
                        Case{"bare close after the handshake", true, false},
                        Case{"bare close during the handshake", false, false}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.handshakeFirst) Handshake();
    if (c.closeNotify) SSL_shutdown(client_.get());
    CloseClientSocket();
    std::array<std::uint8_t, 16> buffer{};
    MutableData free(buffer.data(), buffer.size());
    if (c.handshakeFirst)
      EXPECT_THROW(server_.Read(free), SocketClosedError);
    else
      EXPECT_THROW(server_.Accept(), SocketClosedError);
    EXPECT_EQ(free.begin, buffer.data());
    // Nothing is left queued to be blamed on the next failure.
    EXPECT_EQ(ERR_peek_error(), 0u);
  }
}

TEST_F(SSLConnectionTest, FailedSystemCallWithNothingQueuedRaisesTheSocketError) {
  Handshake();
  // The client end goes away with data unread, which resets the connection.
  ConstData answer(std::string_view("unread"));
  ASSERT_GT(server_.Write(answer), 0u);
  CloseClientSocket();
  std::array<std::uint8_t, 16> buffer{};
  MutableData free(buffer.data(), buffer.size());
  try {
    server_.Read(free);
    FAIL() << "nothing thrown";
  } catch (const SocketError& error) {
    EXPECT_EQ(error.Code(), static_cast<std::uint32_t>(ECONNRESET));
    EXPECT_EQ(std::string(error.what()).rfind("Socket Error: Windows Error 0x68: ", 0), 0u) << error.what();
  }
}

// The write fails with the connection's error instead of a SIGPIPE that
// would end the process.
TEST_F(SSLConnectionTest, WriteToAPeerThatHasGoneRaisesTheSocketError) {
  Handshake();
  CloseClientSocket();
  ConstData answer(std::string_view("too late"));
  try {
    server_.Write(answer);
    FAIL() << "nothing thrown";
  } catch (const SocketError& error) {
    EXPECT_EQ(error.Code(), static_cast<std::uint32_t>(EPIPE));
  }
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

TEST_F(SSLConnectionTest, ProtocolFailureRaisesTheOperationsClassWithTheLibraryReason) {
  const std::string_view notTLS = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_EQ(::write(sockets_[1], notTLS.data(), notTLS.size()), static_cast<ssize_t>(notTLS.size()));
  try {
    server_.Accept();
    FAIL() << "nothing thrown";
  } catch (const SSL_accept_Failed& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find("http request"), std::string::npos) << text;
    EXPECT_NE(text.find(" (class SSL_accept_Failed)"), std::string::npos) << text;
  }
}

TEST_F(SSLConnectionTest, CreateWithoutAContextRaisesSSLNewFailed) {
  SSLConnection connection;
  EXPECT_THROW(connection.Create(nullptr), SSL_new_Failed);
  EXPECT_EQ(connection.Get(), nullptr);
}

}  // namespace
