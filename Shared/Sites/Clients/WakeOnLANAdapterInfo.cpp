#include "Shared/Sites/Clients/WakeOnLANAdapterInfo.h"

#include "Shared/Portable/Net/FormatAddressWithPrefix.h"
#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Net/MACAddress.h"
#include "Shared/Portable/Net/ParseIPAddress.h"

#include <string_view>

namespace {

constexpr std::size_t MACTextLength = 17;
constexpr std::size_t IPv4LineLimit = 55;  // exclusive
constexpr std::size_t IPv6LineLimit = 74;  // inclusive

// The text up to the next "_" from `from`; `from` moves past that "_".
std::string_view NextField(std::string_view line, std::size_t& from) {
  const std::size_t underscore = line.find('_', from);
  if (underscore == std::string_view::npos) throw NotAWakeOnLANAdapterInfo();
  const std::string_view field = line.substr(from, underscore - from);
  from = underscore + 1;
  return field;
}

}  // namespace

WakeOnLANAdapterInfo::WakeOnLANAdapterInfo() : subnet(TryParseIPAddress(""), 0) {}

WakeOnLANAdapterInfo ParseWakeOnLANAdapterInfo(UTF8Ref text) {
  const std::string_view line = text.View();
  if (line.size() <= MACTextLength) throw NotAWakeOnLANAdapterInfo();
  const char form = line[MACTextLength];
  const bool isIPv6 = form == '^';
  if (!(form == '_' && line.size() < IPv4LineLimit) && !(isIPv6 && line.size() <= IPv6LineLimit))
    throw NotAWakeOnLANAdapterInfo();

  WakeOnLANAdapterInfo info;
  info.macAddress = ParseMACAddress(UTF8Ref(line.substr(0, MACTextLength)));
  std::size_t at = MACTextLength + 1;
  const std::string_view subnetText = NextField(line, at);
  if (isIPv6) {
    const IPSubnet written = ParseIPSubnet(UTF8Ref(subnetText));
    if (!written.address.isIPv6) throw NotAWakeOnLANAdapterInfo();
    info.address = written.address;
    info.subnet = IPSubnet(written.address.ApplyPrefix(written.prefixLength, false), written.prefixLength);
  } else {
    try {
      info.subnet = ParseIPSubnet(UTF8Ref(subnetText));
    } catch (const NonCanonicalSubnetAddress&) {
      // The adapter stays usable; only its subnet is unknown.
      info.subnetIsCanonical = false;
    }
    info.address = ParseIPAddress(UTF8Ref(NextField(line, at)));
  }

  const std::string_view flag = line.substr(at);
  if (flag != "1" && flag != "0") throw NotAWakeOnLANAdapterInfo();
  info.flag = flag == "1";
  return info;
}

FixedCapacityText<74> FormatWakeOnLANAdapterInfo(const WakeOnLANAdapterInfo& info) {
  FixedCapacityText<74> text = FixedCapacityText<74>::From(FormatMACAddress(info.macAddress).Ref());
  if (info.address.isIPv6) {
    text.Append('^');
    text.Append(FormatAddressWithPrefix(info.address, info.subnet.prefixLength).Ref());
  } else {
    text.Append('_');
    text.Append(FormatSubnetText(info.subnet).Ref());
    text.Append('_');
    text.Append(FormatIPAddress(info.address).Ref());
  }
  text.Append('_');
  text.Append(info.flag ? '1' : '0');
  return text;
}
