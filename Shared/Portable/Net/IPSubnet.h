// A network: an address with a prefix length and the netmask of that length.
// An IPv4 network address must have no host bit set; IPv6 ones are taken as
// given. Its text is "{address}/{length}".
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Net/IPAddress.h"
#include "Shared/Portable/Text/FixedCapacityText.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

// A subnet text over 60 bytes or without "/".
class NotAnIPSubnet : public DebuggableException {};
// A prefix above 32 (IPv4) or 128 (IPv6).
class SubnetPrefixLengthTooLarge : public DebuggableException {};
// An IPv4 network address with a host bit set ("10.0.0.1/8").
class NonCanonicalSubnetAddress : public DebuggableException {};

struct IPSubnet {
  IPSubnet(const IPAddress& subnetAddress, std::uint8_t subnetPrefixLength);

  IPAddress address;
  std::uint8_t prefixLength;
  IPAddress netmask;
};

// "address/length": the length is read first (NotANumeral, NumeralTooLarge),
// then the address (NotAnIPAddress).
IPSubnet ParseIPSubnet(UTF8Ref text);

// The address as FormatIPAddress writes it under the same options, "/", and
// the prefix length.
FixedCapacityText<68> FormatSubnetText(const IPSubnet& subnet, bool forceIPv6Form = false, int mode = 2,
                                       char separator = 0, bool withZone = false, char zoneSeparator = 0);
