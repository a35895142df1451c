#include "Shared/Portable/Net/DNS/MakeDNSReplyFromServiceURLs.h"

#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Net/DNS/DNSName.h"
#include "Shared/Portable/Net/DNS/DNSNameCompressor.h"
#include "Shared/Portable/Net/DNS/DNSNameWriters.h"
#include "Shared/Portable/Net/DNS/DNSRecords.h"
#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Net/IPAddress.h"
#include "Shared/Portable/Net/ParseIPAddress.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Text/TextExceptions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t NameBufferSize = 300;
constexpr std::size_t HeaderSize = 12;

// A name or record data built apart from the message, then copied into it.
struct ScratchBuffer {
  std::array<std::uint8_t, NameBufferSize> bytes{};
  std::uint8_t* end = bytes.data();

  MutableData Room() noexcept { return MutableData(bytes.data(), bytes.data() + bytes.size()); }
  ConstData Written() const noexcept { return ConstData(bytes.data(), end); }
  DNSName Name() const { return DNSName(Written(), bytes.data()); }
};

bool AllBytesZero(const IPAddress& address) noexcept {
  const std::uint8_t* begin = address.isIPv6 ? address.address : address.address + 12;
  return std::all_of(begin, address.address + 16, [](std::uint8_t b) { return b == 0; });
}

// The URL's host without surrounding blanks and IPv6 brackets.
UTF8Ref BareHost(UTF8Ref host) noexcept {
  host = TrimWhitespace(host);
  if (host.Length() >= 2 && *host.begin == '[' && host.end[-1] == ']') host = UTF8Ref(host.begin + 1, host.end - 1);
  return host;
}

// The address a host names, or an invalid record for a host name. An
// all-zero address names no host and is taken as a name.
IPAddress HostAddress(UTF8Ref host) noexcept {
  IPAddress address = TryParseIPAddress(host);
  if (address.isValid && AllBytesZero(address)) address.isValid = false;
  return address;
}

void WriteAddressName(ScratchBuffer& buffer, const IPAddress& address, UTF8Ref domain) {
  buffer.end = WriteAbsoluteDNSName(WriteInventedNameComponent(buffer.Room(), address), domain).begin;
}

// The SRV target of the URL's host; an address is also returned for the
// address records.
IPAddress WriteTarget(ScratchBuffer& buffer, const URLInfo& url, UTF8Ref domain,
                      const IANANamedTextEncoding& hostNameEncoding) {
  const UTF8Ref host = BareHost(url.GetHost());
  const IPAddress address = HostAddress(host);
  if (address.isValid) {
    WriteAddressName(buffer, address, domain);
  } else {
    const auto converted = TranscodeCharacterSet(hostNameEncoding, host, InvalidCharacterAction::Stop);
    buffer.end = WriteAbsoluteDNSName(buffer.Room(), UTF8Ref::FromData(converted.Ref().AsData())).begin;
  }
  return address;
}

bool AddressLess(const IPAddress& a, const IPAddress& b) noexcept {
  if (a.isIPv6 != b.isIPv6) return !a.isIPv6;
  if (const int order = std::memcmp(a.address, b.address, sizeof a.address); order != 0) return order < 0;
  return a.Zone() < b.Zone();
}

bool SameAddress(const IPAddress& a, const IPAddress& b) noexcept { return !AddressLess(a, b) && !AddressLess(b, a); }

std::uint16_t CountField(std::size_t count) {
  if (count > 0xFFFF) throw DataOverflow();
  return static_cast<std::uint16_t>(count);
}

}  // namespace

MutableData MakeDNSReplyFromServiceURLs(MutableData destination, UTF8Ref zoneLabel,
                                        const std::vector<ServiceURLEntry>& entries, std::uint16_t defaultPort,
                                        UTF8Ref domain, const IANANamedTextEncoding& hostNameEncoding) {
  if (destination.Length() < HeaderSize) throw DNSMessageHeaderTooLong();
  const MutableData headerRoom(destination.begin, destination.begin + HeaderSize);
  MutableData rest(destination.begin + HeaderSize, destination.end);
  DNSNameCompressor compressor(destination);
  std::vector<IPAddress> addresses;
  addresses.reserve(entries.size());

  for (const ServiceURLEntry& entry : entries) {
    ScratchBuffer owner;
    owner.end = WriteAbsoluteDNSName(WriteRelativeDNSName(owner.Room(), entry.RelativeName), zoneLabel).begin;
    const URLInfo url(entry.URL);
    ScratchBuffer target;
    const IPAddress address = WriteTarget(target, url, domain, hostNameEncoding);
    if (address.isValid) addresses.push_back(address);
    std::uint16_t port = defaultPort;
    if (url.HasPort()) {
      const std::uint32_t explicitPort = url.GetPort();
      if (explicitPort > 0xFFFF) throw InvalidPortNumber();
      port = static_cast<std::uint16_t>(explicitPort);
    }
    ScratchBuffer data;
    data.end = WriteDNSServiceRecordData(data.Room(), {entry.Priority, entry.Weight, port, target.Written()}).begin;
    rest = WriteDNSRecord(rest, owner.Name(), DNSRecordType::SRV, DNSClassIN, 0, data.Written(), compressor);
  }

  std::stable_sort(addresses.begin(), addresses.end(), AddressLess);
  addresses.erase(std::unique(addresses.begin(), addresses.end(), SameAddress), addresses.end());
  for (const IPAddress& address : addresses) {
    ScratchBuffer owner;
    WriteAddressName(owner, address, domain);
    ScratchBuffer data;
    data.end = WriteDNSAddressRecordData(data.Room(), address).begin;
    const std::uint16_t type = address.isIPv6 ? DNSRecordType::AAAA : DNSRecordType::A;
    rest = WriteDNSRecord(rest, owner.Name(), type, DNSClassIN, 0, data.Written(), compressor);
  }

  std::size_t ttlRecords = 0;
  for (const ServiceURLEntry& entry : entries) {
    if (entry.TTL == ServiceURLEntry::NoTTL) continue;
    ScratchBuffer owner;
    WriteTarget(owner, URLInfo(entry.URL), domain, hostNameEncoding);
    ScratchBuffer data;
    data.end = WriteDNSTTLRecordData(data.Room(), entry.TTL).begin;
    rest = WriteDNSRecord(rest, owner.Name(), DNSRecordType::TXT, DNSClassIN, 0, data.Written(), compressor);
    ++ttlRecords;
  }

  DNSMessageHeader header;
  header.QR = true;
  header.ANCOUNT = CountField(entries.size());
  header.ARCOUNT = CountField(addresses.size() + ttlRecords);
  WriteDNSMessageHeader(headerRoom, header);
  return rest;
}

MutableData WriteInventedNameComponent(MutableData destination, const IPAddress& address) {
  if (destination.Length() < 40) {
    std::string message(
        "MakeDNSReplyFromServiceURLs::"
        "WriteInventedNameComponent():  destination = ");
    message.append(ConstData(destination).View());
    throw DNSNameTooLong(UTF8Ref(message));
  }
  const auto text = FormatIPAddress(address, false, 0, '_', true, '*');
  ConstData label = UTF8Ref(text).AsData();
  label.end = label.begin + std::min(label.Length(), destination.Length() - 1);
  *destination.begin++ = static_cast<std::uint8_t>(label.Length());
  CopyIntoRange(label, destination);
  return destination;
}

bool HostIsIPAddress(UTF8Ref text) noexcept { return !text.Empty() && IsIPAddressText(text); }

FixedCapacityText<60> IPAddressLabelText(const IPAddress& address) {
  return FormatIPAddress(address, false, 0, '_', false);
}
