// The system form of an IP address with a port, ready for bind, connect and
// sendto. With dual stack preferred and available, an IPv4 address becomes
// its IPv4-mapped IPv6 form, so one IPv6 socket reaches both families; the
// plain IPv4 form is then kept as the alternative.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

struct IPAddress;

struct SocketAddress {
  sockaddr_storage address{};
  // The IPv4 form of an IPv4-mapped address.
  sockaddr_in alternative{};
  std::uint32_t length = 0;
  bool isValid = false;
  bool isIPv4Mapped = false;
  int family = AF_UNSPEC;

  const sockaddr* Get() const noexcept { return reinterpret_cast<const sockaddr*>(&address); }
};

// IPv6 sockets can be made here and accept IPv4 peers too; probed once.
bool IsDualStack() noexcept;

// The zone of an IPv6 address is its scope id in decimal (NotANumeral
// otherwise).
SocketAddress MakeSocketAddress(const IPAddress& address, std::uint16_t port, bool preferDualStack);
