#include "Shared/Portable/Net/IPSubnet.h"

#include "Shared/Portable/Net/FormatAddressWithPrefix.h"
#include "Shared/Portable/Net/ParseIPAddress.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <algorithm>

namespace {

constexpr std::size_t MaximumTextLength = 60;

std::uint32_t MaximumPrefix(const IPAddress& address) noexcept { return address.isIPv6 ? 128 : 32; }

bool AllZero(const IPAddress& address) noexcept {
  return std::all_of(std::begin(address.address), std::end(address.address), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

IPSubnet::IPSubnet(const IPAddress& subnetAddress, std::uint8_t subnetPrefixLength)
    : address(subnetAddress), prefixLength(subnetPrefixLength), netmask(subnetAddress.Netmask(subnetPrefixLength)) {
  if (prefixLength > MaximumPrefix(address)) throw SubnetPrefixLengthTooLarge();
  if (!address.isIPv6 && !AllZero(address.ApplyMask(netmask, true))) throw NonCanonicalSubnetAddress();
}

IPSubnet ParseIPSubnet(UTF8Ref text) {
  const std::string_view view = text.View();
  const auto slash = view.find('/');
  if (view.size() > MaximumTextLength || slash == std::string_view::npos) throw NotAnIPSubnet();
  const std::uint32_t prefix = ParseUnsigned32(view.substr(slash + 1));
  const IPAddress address = ParseIPAddress(view.substr(0, slash));
  if (prefix > MaximumPrefix(address)) throw SubnetPrefixLengthTooLarge();
  return IPSubnet(address, static_cast<std::uint8_t>(prefix));
}

FixedCapacityText<68> FormatSubnetText(const IPSubnet& subnet, bool forceIPv6Form, int mode, char separator,
                                       bool withZone, char zoneSeparator) {
  return FormatAddressWithPrefix(subnet.address, subnet.prefixLength, forceIPv6Form, mode, separator, withZone,
                                 zoneSeparator);
}
