// The relay list as one DNS reply message: an SRV record per service URL,
// then A/AAAA records for the distinct hosts named by an IP address, then a
// "OrvaneTTL=" TXT record per entry that carries a TTL byte. The layout is
// read by clients byte for byte; any failure leaves a partial message that
// the caller must discard.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/FixedCapacityText.h"

#include <cstdint>
#include <vector>

struct IANANamedTextEncoding;
struct IPAddress;

struct ServiceURLEntry {
  // A TTL byte of this value means no TXT record.
  static constexpr std::uint8_t NoTTL = 255;

  AutoUString<UTF8> URL;
  std::uint16_t Priority = 0;
  std::uint16_t Weight = 0;
  // "."-separated labels put in front of the zone label in the owner name.
  AutoUString<UTF8> RelativeName;
  std::uint8_t TTL = NoTTL;
};

// Writes the message at the start of the destination and returns the room
// left after it. Owners are "<relative name>.<zone label>."; a host that is a
// name is converted into the host-name encoding; a host that is an IP address
// gets an invented name, its label and the domain. A URL without a port uses
// the default port.
MutableData MakeDNSReplyFromServiceURLs(MutableData destination, UTF8Ref zoneLabel,
                                        const std::vector<ServiceURLEntry>& entries, std::uint16_t defaultPort,
                                        UTF8Ref domain, const IANANamedTextEncoding& hostNameEncoding);

// The label invented for an address ("10_0_0_1"; IPv6 as eight 4-digit groups
// joined by "_", then "*" and the zone). Needs 40 bytes of room.
MutableData WriteInventedNameComponent(MutableData destination, const IPAddress& address);

// Whether the text is an IP address; the empty text is not.
bool HostIsIPAddress(UTF8Ref text) noexcept;
// The address as label text without its zone: "10_0_0_1".
FixedCapacityText<60> IPAddressLabelText(const IPAddress& address);
