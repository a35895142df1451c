#include "Shared/Portable/Net/SocketCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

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
