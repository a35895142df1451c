// The datagram socket that notifications are sent through. It re-opens itself
// in another address family when a destination needs one (unless one dual
// stack socket serves both), keeps the last system error instead of raising,
// and serialises its steps with a lock of its own. Once closed for good it
// never opens again.
#pragma once

#include "Shared/Portable/Platform/OwnedDescriptor.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

struct SocketAddress;
class UDPSocket;

struct SocketOptions {
  std::uint16_t family = AF_INET;
  std::int64_t timeoutMicroseconds = 30'000'000;
  int type = SOCK_STREAM;
  int protocol = 6;  // TCP
  bool preferDualStack = true;
  bool openAtConstruction = false;

  SocketOptions& SetFamily(std::uint16_t value) noexcept {
    family = value;
    return *this;
  }
  SocketOptions& SetTimeout(std::int64_t microseconds) noexcept {
    timeoutMicroseconds = microseconds;
    return *this;
  }
  // A datagram socket of the family's default protocol.
  SocketOptions& Datagram() noexcept {
    type = SOCK_DGRAM;
    protocol = 0;
    return *this;
  }
  SocketOptions& SetPreferDualStack(bool value) noexcept {
    preferDualStack = value;
    return *this;
  }
  std::unique_ptr<UDPSocket> Create() const;
};

class UDPSocket {
public:
  // The last error while no socket is open.
  static constexpr int NoSocketError = ENOTSOCK;

  explicit UDPSocket(const SocketOptions& options);
  UDPSocket(const UDPSocket&) = delete;
  UDPSocket& operator=(const UDPSocket&) = delete;
  ~UDPSocket() { Close(false); }

  // Closes any socket (not for good) and opens one in the configured family,
  // or as IPv6 accepting IPv4 peers when dual stack is preferred and
  // available. False when no socket could be made.
  bool Open();
  // Whether a socket that can reach the family is open, re-opening in that
  // family when needed; after a close for good nothing is re-opened.
  bool EnsureFamily(int family);
  // The count sent, or -1 with the last error set (NoSocketError when no
  // socket is open).
  std::int64_t SendTo(const void* bytes, std::size_t length, int flags, const SocketAddress& destination);
  // Shuts the socket down and closes it; marked for good, it never opens again.
  void Close(bool markForGood);

  bool IsOpen() const;
  int Family() const;
  bool DualStackInEffect() const;
  int LastError() const;

private:
  bool OpenLocked();
  void CloseLocked();

  mutable std::mutex lock_;
  int family_;
  std::int64_t timeoutMicroseconds_;
  int type_;
  int protocol_;
  bool preferDualStack_;
  bool dualStackInEffect_ = false;
  int lastError_ = NoSocketError;
  OwnedDescriptor socket_;
  bool closedForGood_ = false;
};
