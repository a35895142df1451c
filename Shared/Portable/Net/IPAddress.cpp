#include "Shared/Portable/Net/IPAddress.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t IPv4Offset = 12;  // where an IPv4 address starts in the 16 bytes

bool IsIPv4Mapped(const IPAddress& a) noexcept {
  static constexpr std::uint8_t prefix[IPv4Offset] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  return a.isIPv6 && std::memcmp(a.address, prefix, IPv4Offset) == 0;
}

bool HasIPv4Bytes(const IPAddress& a, const std::uint8_t (&bytes)[4]) noexcept {
  return std::memcmp(a.address + IPv4Offset, bytes, 4) == 0;
}

}  // namespace

UTF8Ref IPAddress::Zone() const noexcept {
  return UTF8Ref(zone, std::find(zone, zone + ZoneCapacity, '\0'));
}

bool IPAddress::IsLoopback() const noexcept {
  static constexpr std::uint8_t localhost[4] = {127, 0, 0, 1};
  static constexpr std::uint8_t ipv6Loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  if (!isIPv6) return std::all_of(address, address + IPv4Offset, [](std::uint8_t b) { return b == 0; }) &&
                      HasIPv4Bytes(*this, localhost);
  if (IsIPv4Mapped(*this)) return HasIPv4Bytes(*this, localhost);
  return std::memcmp(address, ipv6Loopback, sizeof address) == 0 && Zone().Empty();
}

IPAddress IPAddress::Netmask(std::uint8_t prefixLength) const noexcept {
  IPAddress mask;
  mask.isIPv6 = isIPv6;
  mask.isValid = true;
  unsigned bits = std::min<unsigned>(prefixLength, isIPv6 ? 128 : 32);
  for (std::size_t i = isIPv6 ? 0 : IPv4Offset; bits > 0; ++i) {
    const unsigned n = std::min(bits, 8u);
    mask.address[i] = static_cast<std::uint8_t>(0xff00u >> n);
    bits -= n;
  }
  return mask;
}

IPAddress IPAddress::ApplyMask(const IPAddress& mask, bool invert) const noexcept {
  IPAddress result = *this;
  if (mask.isIPv6 != isIPv6) return result;
  for (std::size_t i = 0; i < sizeof address; ++i)
    result.address[i] &= invert ? static_cast<std::uint8_t>(~mask.address[i]) : mask.address[i];
  return result;
}

IPAddress IPAddress::ApplyPrefix(std::uint8_t prefixLength, bool invert) const noexcept {
  return ApplyMask(Netmask(prefixLength), invert);
}

bool IPAddress::UnmapIPv4() noexcept {
  if (!IsIPv4Mapped(*this)) return false;
  isIPv6 = false;
  isValid = true;
  std::memset(address, 0, IPv4Offset);
  std::memset(zone, 0, sizeof zone);
  return true;
}

MutableData IPAddress::CopyBytesTo(MutableData buffer) const noexcept {
  ConstData bytes = isIPv6 ? ConstData(address, sizeof address) : ConstData(address + IPv4Offset, 4);
  CopyIntoRange(bytes, buffer);
  return buffer;
}

void IPAddress::WriteBytes(std::uint8_t*& cursor) const noexcept {
  const std::size_t length = isIPv6 ? sizeof address : 4;
  std::memcpy(cursor, address + sizeof address - length, length);
  cursor += length;
}

IPAddress IPAddressFromSockaddr(const sockaddr& socketAddress) noexcept {
  IPAddress result;
  if (socketAddress.sa_family == AF_INET) {
    sockaddr_in v4;
    std::memcpy(&v4, &socketAddress, sizeof v4);
    std::memcpy(result.address + IPv4Offset, &v4.sin_addr, 4);
    result.isValid = true;
  } else if (socketAddress.sa_family == AF_INET6) {
    sockaddr_in6 v6;
    std::memcpy(&v6, &socketAddress, sizeof v6);
    std::memcpy(result.address, &v6.sin6_addr, sizeof result.address);
    result.isIPv6 = true;
    result.isValid = true;
    // A 32-bit scope id has at most ten digits: it always fits the zone.
    if (v6.sin6_scope_id != 0) {
      const auto digits = FormatDecimalU32(v6.sin6_scope_id, 1);
      std::memcpy(result.zone, digits.text, digits.Length());
    }
  }
  return result;
}
