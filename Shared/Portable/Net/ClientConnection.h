// One accepted client: its socket, and its TLS session once the first read has
// decided that the client speaks TLS (always with a TLS context and no mixed
// mode; in mixed mode when the first byte cannot begin a request line). Reads
// and writes never block: 0 means "try again when the socket is ready".
// Movable, not copyable; Close, also run by the destructor, ends it once.
#pragma once

#include "Shared/Portable/Net/IPAddress.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"
#include "Shared/Portable/Zendrel/OpenSSL/SSLConnection.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct ssl_ctx_st;
struct ssl_st;
struct stack_st_X509;

// What a server that checks client certificates found for a connection; the
// first request on the connection decides, later ones read it.
enum class ClientCertificateState : std::uint8_t { Unchecked = 0, Verified = 1, NotVerified = 2 };

class ClientConnection {
public:
  ClientConnection() noexcept = default;
  // A null context makes a plain connection.
  ClientConnection(OwnedDescriptor socket, std::shared_ptr<ssl_ctx_st> tlsContext, const IPAddress& clientAddress,
                   bool mixedMode) noexcept;
  ClientConnection(ClientConnection&& other) noexcept;
  ClientConnection& operator=(ClientConnection&& other) noexcept;
  ~ClientConnection();

  // Reads into the range and advances its start. A peer that closed the
  // connection raises SocketClosedError; TLS failures raise the OpenSSLError
  // classes (SSL_accept_Failed, SSL_read_Failed), socket failures as
  // ThrowSocketError does.
  std::size_t Read(MutableData& range);
  // Sends from the range and advances its start.
  std::size_t Write(ConstData& range);
  // The TLS session holds decrypted bytes that no Read has taken yet.
  bool HasPendingTLSBytes() const noexcept;

  // Shuts the TLS session and the sending side down (a failure is logged at
  // the debug level), then frees the session and closes the socket.
  void Close() noexcept;

  bool IsOpen() const noexcept { return socket_.IsOpen(); }
  int Socket() const noexcept { return socket_.Get(); }
  // The TLS session, or null for plain HTTP and before it started.
  ssl_st* TLSSession() const noexcept { return tls_.Get(); }
  const IPAddress& ClientAddress() const noexcept { return clientAddress_; }
  // The client's certificate; null without TLS or without one.
  AutoX509 PeerCertificate() const;
  // The chain the client presented, as the library keeps it; null without one.
  stack_st_X509* PeerCertificateChain() const noexcept;

  ClientCertificateState CertificateState() const noexcept { return certificateState_; }
  void SetCertificateState(ClientCertificateState state) noexcept { certificateState_ = state; }

private:
  // Decides between plain and TLS; false while the first byte has not come.
  bool StartTLS();

  OwnedDescriptor socket_;
  SSLConnection tls_;
  std::shared_ptr<ssl_ctx_st> tlsContext_;
  IPAddress clientAddress_;
  bool started_ = false;
  bool handshakeDone_ = false;
  bool mixedMode_ = false;
  ClientCertificateState certificateState_ = ClientCertificateState::Unchecked;
};
