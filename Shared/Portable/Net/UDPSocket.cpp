#include "Shared/Portable/Net/UDPSocket.h"

#include "Shared/Portable/Net/SocketAddress.h"
#include "Shared/Portable/Net/SocketCalls.h"

std::unique_ptr<UDPSocket> SocketOptions::Create() const { return std::make_unique<UDPSocket>(*this); }

UDPSocket::UDPSocket(const SocketOptions& options)
    : family_(options.family),
      timeoutMicroseconds_(options.timeoutMicroseconds),
      type_(options.type),
      protocol_(options.protocol),
      preferDualStack_(options.preferDualStack) {
  if (options.openAtConstruction) Open();
}

bool UDPSocket::Open() {
  const std::lock_guard hold(lock_);
  return OpenLocked();
}

bool UDPSocket::OpenLocked() {
  CloseLocked();
  const bool dualStack = preferDualStack_ && IsDualStack();
  const int family = dualStack ? AF_INET6 : family_;
  errno = 0;
  socket_ = CreateSocket(family, timeoutMicroseconds_, type_, protocol_, preferDualStack_);
  if (!socket_.IsOpen()) {
    // The family may be refused before any system call sets errno.
    lastError_ = errno != 0 ? errno : EAFNOSUPPORT;
    return false;
  }
  family_ = family;
  dualStackInEffect_ = dualStack;
  lastError_ = 0;
  return true;
}

bool UDPSocket::EnsureFamily(int family) {
  const std::lock_guard hold(lock_);
  if (closedForGood_) return socket_.IsOpen();
  if (socket_.IsOpen() && (family_ == family || dualStackInEffect_)) return true;
  family_ = family;
  return OpenLocked();
}

std::int64_t UDPSocket::SendTo(const void* bytes, std::size_t length, int flags, const SocketAddress& destination) {
  const std::lock_guard hold(lock_);
  if (!socket_.IsOpen()) {
    lastError_ = NoSocketError;
    return -1;
  }
  const ssize_t sent = ::sendto(socket_.Get(), bytes, length, flags | MSG_NOSIGNAL, destination.Get(),
                                static_cast<socklen_t>(destination.length));
  lastError_ = sent < 0 ? errno : 0;
  return sent;
}

void UDPSocket::Close(bool markForGood) {
  const std::lock_guard hold(lock_);
  CloseLocked();
  if (!closedForGood_) closedForGood_ = markForGood;
}

void UDPSocket::CloseLocked() {
  lastError_ = NoSocketError;
  if (!socket_.IsOpen()) return;
  ::shutdown(socket_.Get(), SHUT_RDWR);
  lastError_ = socket_.Close() ? 0 : errno;
}

bool UDPSocket::IsOpen() const {
  const std::lock_guard hold(lock_);
  return socket_.IsOpen();
}

int UDPSocket::Family() const {
  const std::lock_guard hold(lock_);
  return family_;
}

bool UDPSocket::DualStackInEffect() const {
  const std::lock_guard hold(lock_);
  return dualStackInEffect_;
}

int UDPSocket::LastError() const {
  const std::lock_guard hold(lock_);
  return lastError_;
}
