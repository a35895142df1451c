#include "Shared/Portable/Net/SocketCalls.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Net/SocketAddress.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <tuple>

void ThrowSocketError(int code) {
  switch (code) {
    case EINTR:
    case EINPROGRESS:
      throw SocketBusyError();
    case EADDRINUSE:
      throw SocketAddrInUse();
    case EMFILE:
    case ENFILE:
      throw SocketFileLimit();
    default:
      throw SocketError(static_cast<std::uint32_t>(code));
  }
}

OwnedDescriptor CreateNonInheritableSocket(int family, int type, int protocol) {
  const int socket = ::socket(family, type | SOCK_CLOEXEC, protocol);
  if (socket < 0) ThrowSocketError(errno);
  return OwnedDescriptor(socket);
}

bool IsProtocolAvailable(int family, int protocol, int socketType) {
  if (family != AF_INET && family != AF_INET6) return false;
  int type = SOCK_STREAM;
  if (protocol < 1 || socketType == SOCK_RAW)
    protocol = 0;
  else if (protocol == IPPROTO_UDP)
    type = SOCK_DGRAM;
  else if (protocol != IPPROTO_TCP)
    return false;
  static std::mutex lock;
  static std::map<std::tuple<int, int, int>, bool> known;
  const std::lock_guard hold(lock);
  const auto key = std::make_tuple(family, type, protocol);
  const auto found = known.find(key);
  if (found != known.end()) return found->second;
  const int probe = ::socket(family, type | SOCK_CLOEXEC, protocol);
  if (probe >= 0) ::close(probe);
  return known[key] = probe >= 0;
}

OwnedDescriptor CreateSocket(int family, std::int64_t timeoutMicroseconds, int type, int protocol,
                             bool preferDualStack) {
  if (!IsProtocolAvailable(family, protocol, type)) return OwnedDescriptor();
  const bool dualStack = preferDualStack && IsDualStack();
  OwnedDescriptor socket(::socket(dualStack ? AF_INET6 : family, type | SOCK_CLOEXEC, protocol));
  if (!socket.IsOpen()) return socket;
  if (timeoutMicroseconds > 0) {
    const timeval timeout{static_cast<time_t>(timeoutMicroseconds / 1'000'000),
                          static_cast<suseconds_t>(timeoutMicroseconds % 1'000'000)};
    ::setsockopt(socket.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket.Get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  }
  if (dualStack) {
    const int off = 0;
    ::setsockopt(socket.Get(), IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
  }
  return socket;
}

std::uint32_t SocketAddressFamilyPolicy(UTF8Ref text) noexcept {
  if (EqualsIgnoringCase(text, UTF8Ref("Ipv6ThenIpv4"))) return 1;
  if (EqualsIgnoringCase(text, UTF8Ref("OnlyIpv4"))) return 3;
  return 0;
}

OwnedDescriptor AcceptSocket(int listeningSocket, sockaddr_storage& peer) {
  socklen_t length = sizeof peer;
  const int socket =
      ::accept4(listeningSocket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (socket < 0) ThrowSocketError(errno);
  return OwnedDescriptor(socket);
}

void BindSocket(int socket, const sockaddr* address, std::uint32_t length) {
  if (::bind(socket, address, static_cast<socklen_t>(length)) != 0) ThrowSocketError(errno);
}

void ListenSocket(int socket, int backlog) {
  if (::listen(socket, backlog) != 0) ThrowSocketError(errno);
}

std::size_t ReceiveSome(int socket, MutableData& range, int flags) {
  if (range.Empty()) return 0;
  const ssize_t count = ::recv(socket, range.begin, range.Length(), flags);
  if (count < 0) ThrowSocketError(errno);
  range.begin += count;
  return static_cast<std::size_t>(count);
}

std::size_t SendSome(int socket, ConstData& range, int flags) {
  if (range.Empty()) return 0;
  const ssize_t count = ::send(socket, range.begin, range.Length(), flags | MSG_NOSIGNAL);
  if (count < 0) ThrowSocketError(errno);
  range.begin += count;
  return static_cast<std::size_t>(count);
}

void SetSocketOption(int socket, int level, int option, std::int32_t value) {
  const int number = value;
  if (::setsockopt(socket, level, option, &number, sizeof number) != 0) ThrowSocketError(errno);
}

void ShutdownSocket(int socket, int how) {
  const int mode = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
  if (::shutdown(socket, mode) != 0) ThrowSocketError(errno);
}

void MakeNonBlocking(int socket) {
  const int flags = ::fcntl(socket, F_GETFL);
  if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0) ThrowSocketError(errno);
}

void SetAbortiveClose(int socket) {
  const ::linger value{1, 0};
  if (::setsockopt(socket, SOL_SOCKET, SO_LINGER, &value, sizeof value) != 0) ThrowSocketError(errno);
}
