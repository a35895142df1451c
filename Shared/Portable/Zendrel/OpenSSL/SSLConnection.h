// One server-side TLS connection over a connected socket. Accept, Read and
// Write never block on their own: when the library wants the socket readable
// or writable they return (Accept its 2 or 3, Read and Write 0) and the caller
// waits on the socket and calls again. A peer that closed the connection,
// with or without a close_notify alert, raises SocketClosedError.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstddef>
#include <memory>

struct ssl_st;
struct ssl_ctx_st;

class SSLConnection {
public:
  SSLConnection() noexcept;
  SSLConnection(SSLConnection&&) noexcept;
  SSLConnection& operator=(SSLConnection&&) noexcept;
  ~SSLConnection();

  // A new connection object from the context (SSL_new_Failed), replacing any
  // held before.
  void Create(ssl_ctx_st* context);
  // The connection reads and writes this descriptor (SSL_set_fd_Failed); the
  // caller keeps owning it.
  void SetSocket(int socket);

  // Runs the server handshake as far as the socket allows: 0 when it is
  // done, 2 when it waits to read, 3 when it waits to write. Raises
  // SSL_accept_Failed, SocketClosedError, or for a failed socket call the
  // class ThrowSocketError gives its errno.
  int Accept();
  // Decrypts into the range and advances its start past the bytes read;
  // returns their count, 0 when nothing could be read yet. Raises
  // SSL_read_Failed, SocketClosedError or the socket call's failure.
  std::size_t Read(MutableData& range);
  // Encrypts from the range and advances its start past the bytes taken;
  // returns their count, 0 when nothing could be sent yet. Raises
  // SSL_write_Failed, SocketClosedError or the socket call's failure.
  std::size_t Write(ConstData& range);

  // Sends the close_notify alert, without waiting for the peer's; nothing
  // before Create. Failures are dropped: the connection is ending anyway.
  void Shutdown() noexcept;

  // The library's connection object, or null before Create.
  ssl_st* Get() const noexcept { return ssl_.get(); }

private:
  // The connection object; calls before Create raise RequirementFailure.
  ssl_st* Connection() const;

  struct Free {
    void operator()(ssl_st* ssl) const noexcept;
  };
  std::unique_ptr<ssl_st, Free> ssl_;
};
