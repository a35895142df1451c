#include "Shared/Portable/Net/ClientConnection.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Net/HTTPServerLogger.h"
#include "Shared/Portable/Net/SocketCalls.h"

#include <openssl/ssl.h>

#include <sys/socket.h>

#include <cerrno>
#include <utility>

namespace {

// The first letters of CONNECT, DELETE, GET, HEAD, OPTIONS, POST, PUT and
// TRACE: a client that begins with one of them speaks plain HTTP.
bool CanBeginRequestLine(std::uint8_t byte) noexcept {
  switch (byte) {
    case 'C':
    case 'D':
    case 'G':
    case 'H':
    case 'O':
    case 'P':
    case 'T':
      return true;
    default:
      return false;
  }
}

}  // namespace

ClientConnection::ClientConnection(OwnedDescriptor socket, std::shared_ptr<ssl_ctx_st> tlsContext,
                                   const IPAddress& clientAddress, bool mixedMode) noexcept
    : socket_(std::move(socket)),
      tlsContext_(std::move(tlsContext)),
      clientAddress_(clientAddress),
      mixedMode_(mixedMode) {}

ClientConnection::ClientConnection(ClientConnection&& other) noexcept
    : socket_(std::move(other.socket_)),
      tls_(std::move(other.tls_)),
      tlsContext_(std::move(other.tlsContext_)),
      clientAddress_(other.clientAddress_),
      started_(other.started_),
      handshakeDone_(other.handshakeDone_),
      mixedMode_(other.mixedMode_),
      certificateState_(other.certificateState_) {}

ClientConnection& ClientConnection::operator=(ClientConnection&& other) noexcept {
  if (this != &other) {
    Close();
    socket_ = std::move(other.socket_);
    tls_ = std::move(other.tls_);
    tlsContext_ = std::move(other.tlsContext_);
    clientAddress_ = other.clientAddress_;
    started_ = other.started_;
    handshakeDone_ = other.handshakeDone_;
    mixedMode_ = other.mixedMode_;
    certificateState_ = other.certificateState_;
  }
  return *this;
}

ClientConnection::~ClientConnection() { Close(); }

bool ClientConnection::StartTLS() {
  bool useTLS = tlsContext_ != nullptr;
  if (useTLS && mixedMode_) {
    std::uint8_t first = 0;
    const ssize_t count = ::recv(socket_.Get(), &first, 1, MSG_PEEK);
    if (count == 0) throw SocketClosedError();
    if (count < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
      ThrowSocketError(errno);
    }
    useTLS = !CanBeginRequestLine(first);
  }
  if (useTLS) {
    tls_.Create(tlsContext_.get());
    tls_.SetSocket(socket_.Get());
  }
  started_ = true;
  return true;
}

std::size_t ClientConnection::Read(MutableData& range) {
  if (range.Empty()) return 0;
  if (!started_ && !StartTLS()) return 0;
  if (tls_.Get() != nullptr) {
    if (!handshakeDone_) {
      if (tls_.Accept() != 0) return 0;
      handshakeDone_ = true;
    }
    return tls_.Read(range);
  }
  const ssize_t count = ::recv(socket_.Get(), range.begin, range.Length(), 0);
  if (count == 0) throw SocketClosedError();
  if (count < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    ThrowSocketError(errno);
  }
  range.begin += count;
  return static_cast<std::size_t>(count);
}

std::size_t ClientConnection::Write(ConstData& range) {
  if (range.Empty()) return 0;
  if (tls_.Get() != nullptr) {
    if (!handshakeDone_) {
      if (tls_.Accept() != 0) return 0;
      handshakeDone_ = true;
    }
    return tls_.Write(range);
  }
  const ssize_t count = ::send(socket_.Get(), range.begin, range.Length(), MSG_NOSIGNAL);
  if (count < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    ThrowSocketError(errno);
  }
  range.begin += count;
  return static_cast<std::size_t>(count);
}

bool ClientConnection::HasPendingTLSBytes() const noexcept {
  return tls_.Get() != nullptr && ::SSL_pending(tls_.Get()) > 0;
}

AutoX509 ClientConnection::PeerCertificate() const {
  if (tls_.Get() == nullptr) return AutoX509();
  return AutoX509(::SSL_get1_peer_certificate(tls_.Get()));
}

stack_st_X509* ClientConnection::PeerCertificateChain() const noexcept {
  return tls_.Get() != nullptr ? ::SSL_get_peer_cert_chain(tls_.Get()) : nullptr;
}

void ClientConnection::Close() noexcept {
  if (!socket_.IsOpen() && tls_.Get() == nullptr) return;
  OwnedDescriptor socket = std::move(socket_);
  SSLConnection tls = std::move(tls_);
  tlsContext_.reset();
  try {
    if (handshakeDone_) tls.Shutdown();
    if (socket.IsOpen()) ShutdownSocket(socket.Get(), 1);
  } catch (...) {
    try {
      GetHTTPServerLogger().Debug(
          FormatUString("Socket shutdown error: {msg}", DescribeCurrentException().Ref()).Ref());
    } catch (...) {
    }
  }
}
