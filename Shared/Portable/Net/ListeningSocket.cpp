#include "Shared/Portable/Net/ListeningSocket.h"

#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/HTTPServerLogger.h"
#include "Shared/Portable/Net/ParseIPAddress.h"
#include "Shared/Portable/Net/SocketAddress.h"
#include "Shared/Portable/Net/SocketCalls.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Platform/Event.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::int64_t RetryMicroseconds = 30'000'000;

bool IsLinkLocalWithoutZone(const IPAddress& address) noexcept {
  return address.isIPv6 && address.address[0] == 0xFE && (address.address[1] & 0xC0) == 0x80 &&
         address.Zone().Empty();
}

bool SameAddress(const IPAddress& a, const IPAddress& b) noexcept {
  return a.isIPv6 == b.isIPv6 && std::memcmp(a.address, b.address, sizeof a.address) == 0 && a.Zone() == b.Zone();
}

bool IsUnspecified(const IPAddress& address) noexcept {
  for (std::uint8_t byte : address.address)
    if (byte != 0) return false;
  return true;
}

}  // namespace

std::uint16_t ListeningSocket::LocalPort() const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getsockname(socket_.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) ThrowSocketError(errno);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

std::vector<IPAddress> ParseBindingAddresses(UTF8Ref bindAddressList, HTTPServerLogger& logger) {
  std::vector<IPAddress> addresses;
  if (bindAddressList.Empty()) {
    addresses.push_back(ParseIPAddress(IsDualStack() ? UTF8Ref("::") : UTF8Ref("0.0.0.0")));
    return addresses;
  }
  for (UTF8Ref piece : SplitText(bindAddressList, UTF8Ref(";"), true, true)) {
    IPAddress address;
    try {
      address = ParseIPAddress(piece);
    } catch (const DebuggableException&) {
      logger.Critical(FormatUString("Illegal binding-address specification: {msg}", piece).Ref());
      continue;
    }
    const auto text = FormatIPAddress(address);
    if (IsLinkLocalWithoutZone(address)) {
      logger.Critical(FormatUString("Illegal binding-address specification: {addr} is a link-local IPV6 address and "
                                    "thus requires a zone index.",
                                    text.Ref())
                          .Ref());
    } else if (std::any_of(addresses.begin(), addresses.end(),
                           [&](const IPAddress& known) { return SameAddress(known, address); })) {
      logger.Critical(FormatUString("Ignoring duplicate address: {addr}", text.Ref()).Ref());
    } else {
      addresses.push_back(address);
    }
  }
  return addresses;
}

ListeningSocket OpenListeningSocket(const IPAddress& address, const HTTPServerConfiguration& configuration) {
  const SocketAddress socketAddress =
      MakeSocketAddress(address, static_cast<std::uint16_t>(configuration.port), true);
  OwnedDescriptor socket = CreateNonInheritableSocket(socketAddress.family, SOCK_STREAM, IPPROTO_TCP);
  if (socketAddress.family == AF_INET6 && IsDualStack())
    SetSocketOption(socket.Get(), IPPROTO_IPV6, IPV6_V6ONLY,
                    IsUnspecified(address) || socketAddress.isIPv4Mapped ? 0 : 1);
  SetSocketOption(socket.Get(), SOL_SOCKET, SO_REUSEADDR, 1);
  SetAbortiveClose(socket.Get());
  MakeNonBlocking(socket.Get());
  BindSocket(socket.Get(), socketAddress.Get(), socketAddress.length);
  ListenSocket(socket.Get(), SOMAXCONN);
  return ListeningSocket(std::move(socket), configuration);
}

bool OpenListeningSockets(HTTPServerLogger& logger, const HTTPServerConfiguration& configuration,
                          std::vector<ListeningSocket>& sockets) {
  for (const IPAddress& address : ParseBindingAddresses(configuration.bindAddressList.Ref(), logger)) {
    const auto text = FormatIPAddress(address);
    logger.Debug(FormatUString("Opening socket with IP address: {ip}", text.Ref()).Ref());
    try {
      sockets.push_back(OpenListeningSocket(address, configuration));
    } catch (...) {
      logger.Critical(
          FormatUString("Can't listen on address [{ip}]: {msg}", text.Ref(), DescribeCurrentException().Ref()).Ref());
    }
  }
  return !sockets.empty();
}

bool OpenHTTPServerSockets(const HTTPServerConfiguration& configuration, Event& stop,
                           std::vector<ListeningSocket>& sockets) {
  HTTPServerLogger& logger = GetHTTPServerLogger();
  while (!OpenListeningSockets(logger, configuration, sockets)) {
    logger.Critical(FormatUString("Unable to start http server: socket may already be in use on port {p},  next "
                                  "retry in {x} seconds",
                                  FormatDecimalI32(configuration.port, 1).Ref(), UTF8Ref("30"))
                        .Ref());
    if (stop.Wait(RetryMicroseconds)) return false;
  }
  return true;
}

ClientConnection AcceptConnection(const ListeningSocket& socket, std::shared_ptr<ssl_ctx_st> tlsContext) {
  sockaddr_storage peer{};
  OwnedDescriptor accepted = AcceptSocket(socket.Socket(), peer);
  IPAddress address = IPAddressFromSockaddr(reinterpret_cast<const sockaddr&>(peer));
  address.UnmapIPv4();
  return ClientConnection(std::move(accepted), std::move(tlsContext), address,
                          socket.Configuration().allowTLSMixedMode);
}
