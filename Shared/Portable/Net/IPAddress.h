// The IPv4 or IPv6 address value of the whole system: a plain record without
// heap storage, copied by value. The 16 address bytes are in network order; an
// IPv4 address fills the last four and the first twelve stay zero. Records
// have no equality: compare the fields a purpose needs.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>
#include <cstdint>

struct sockaddr;

struct IPAddress {
  static constexpr std::size_t ZoneCapacity = 10;

  bool isIPv6 = false;
  bool isValid = false;  // false after a failed conversion
  std::uint8_t address[16] = {};
  // The IPv6 zone (scope), zero-padded; all ten bytes may be text.
  char zone[ZoneCapacity] = {};

  UTF8Ref Zone() const noexcept;

  // 127.0.0.1, ::1 without a zone and ::ffff:127.0.0.1; nothing else (not
  // 127.0.0.2, not ::1 with a zone).
  bool IsLoopback() const noexcept;

  // The mask of the prefix length in this address's family: that many one-bits
  // from the first bit of the address (byte 12 for IPv4). The length is
  // clamped to 32 or 128.
  IPAddress Netmask(std::uint8_t prefixLength) const noexcept;
  // A copy with every byte ANDed with the mask (with its complement when
  // inverted, which keeps the host part). A mask of the other family leaves
  // the copy unchanged.
  IPAddress ApplyMask(const IPAddress& mask, bool invert) const noexcept;
  IPAddress ApplyPrefix(std::uint8_t prefixLength, bool invert) const noexcept;

  // Turns an IPv4-mapped IPv6 address (::ffff:a.b.c.d) into the IPv4 address
  // a.b.c.d, zone dropped, and says whether it did.
  bool UnmapIPv4() noexcept;

  // Writes the raw address (4 bytes for IPv4, 16 for IPv6) at the start of the
  // buffer, as much as fits, and returns the rest of the buffer.
  MutableData CopyBytesTo(MutableData buffer) const noexcept;
  // The raw address written at the cursor, which moves past it; the caller
  // provides room for 16 bytes.
  void WriteBytes(std::uint8_t*& cursor) const noexcept;
};

// The address of an AF_INET or AF_INET6 socket address (the object must be as
// large as its family's structure); a non-zero IPv6 scope id becomes the zone
// in decimal. The port is not kept. Any other family gives an invalid record.
IPAddress IPAddressFromSockaddr(const sockaddr& socketAddress) noexcept;
