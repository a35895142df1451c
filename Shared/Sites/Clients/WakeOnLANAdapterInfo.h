// One network adapter of a client as the wake-on-LAN registration header
// carries it, in one line of at most 74 characters:
//   IPv4  {mac}_{subnet}/{prefix}_{address}_{flag}   (shorter than 55)
//   IPv6  {mac}^{address}/{prefix}_{flag}
// where {mac} is six "-"-joined hexadecimal bytes and {flag} "1" or "0".
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Net/IPAddress.h"
#include "Shared/Portable/Net/IPSubnet.h"
#include "Shared/Portable/Text/FixedCapacityText.h"

#include <cstdint>

// A line that is not of either form.
class NotAWakeOnLANAdapterInfo : public DebuggableException {};

struct WakeOnLANAdapterInfo {
  WakeOnLANAdapterInfo();

  // The hardware address in the low 48 bits.
  std::uint64_t macAddress = 0;
  // 0.0.0.0/0 when the line gave an IPv4 subnet with host bits set.
  IPSubnet subnet;
  IPAddress address;
  bool flag = false;
  bool subnetIsCanonical = true;
};

// NotAWakeOnLANAdapterInfo for a line of the wrong shape (an IPv6 line must
// hold an IPv6 address); the MAC, subnet and address texts raise their own
// parse errors.
WakeOnLANAdapterInfo ParseWakeOnLANAdapterInfo(UTF8Ref text);
// The IPv6 form writes the address with the subnet's prefix length.
FixedCapacityText<74> FormatWakeOnLANAdapterInfo(const WakeOnLANAdapterInfo& info);
