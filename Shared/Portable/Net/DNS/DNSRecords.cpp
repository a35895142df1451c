#include "Shared/Portable/Net/DNS/DNSRecords.h"

#include "Shared/Portable/Net/DNS/DNSNameCompressor.h"
#include "Shared/Portable/Net/IPAddress.h"

#include <string_view>

namespace {

// The caller has checked the room.
void Put16(MutableData& destination, unsigned value) noexcept {
  *destination.begin++ = static_cast<std::uint8_t>(value >> 8);
  *destination.begin++ = static_cast<std::uint8_t>(value);
}

void Put32(MutableData& destination, std::uint32_t value) noexcept {
  Put16(destination, value >> 16);
  Put16(destination, value & 0xFFFF);
}

constexpr std::string_view TTLMarker = "OrvaneTTL=";

}  // namespace

MutableData WriteDNSMessageHeader(MutableData destination, const DNSMessageHeader& header) {
  if (destination.Length() < 12) throw DNSMessageHeaderTooLong();
  const unsigned flags = unsigned{header.QR} << 15 | (header.Opcode & 0xFu) << 11 | unsigned{header.AA} << 10 |
                         unsigned{header.TC} << 9 | unsigned{header.RD} << 8 | unsigned{header.RA} << 7 |
                         (header.RCODE & 0xFu);
  Put16(destination, header.ID);
  Put16(destination, flags);
  Put16(destination, header.QDCOUNT);
  Put16(destination, header.ANCOUNT);
  Put16(destination, header.NSCOUNT);
  Put16(destination, header.ARCOUNT);
  return destination;
}

MutableData WriteDNSRecord(MutableData destination, const DNSName& owner, std::uint16_t type, std::uint16_t recordClass,
                           std::uint32_t ttl, ConstData data, DNSNameCompressor& compressor) {
  destination = compressor.Compress(destination, owner, DNSNameCompressor::LabelBudget);
  // RDLENGTH has 16 bits.
  if (data.Length() > 0xFFFF || destination.Length() < data.Length() + 10) throw DNSRecordTooLong();
  Put16(destination, type);
  Put16(destination, recordClass);
  Put32(destination, ttl);
  Put16(destination, static_cast<unsigned>(data.Length()));
  CopyIntoRange(data, destination);
  return destination;
}

MutableData WriteDNSAddressRecordData(MutableData destination, const IPAddress& address) {
  if (destination.Length() < (address.isIPv6 ? 16u : 4u)) throw DNSIP4Or6AddressRecordDataTooLong();
  return address.CopyBytesTo(destination);
}

MutableData WriteDNSServiceRecordData(MutableData destination, const DNSServiceRecordData& data) {
  if (destination.Length() < data.Target.Length() + 6) throw DNSServiceRecordDataTooLong();
  Put16(destination, data.Priority);
  Put16(destination, data.Weight);
  Put16(destination, data.Port);
  return CopyDNSName(destination, data.Target);
}

MutableData WriteDNSTTLRecordData(MutableData destination, std::uint8_t value) {
  if (destination.Length() < TTLMarker.size() + 2) throw DNSOrvaneTTLRecordDataTooLong();
  *destination.begin++ = static_cast<std::uint8_t>(TTLMarker.size() + 1);
  ConstData marker(TTLMarker);
  CopyIntoRange(marker, destination);
  *destination.begin++ = value;
  return destination;
}
