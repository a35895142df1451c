// Writers of the DNS message header and of resource records with address,
// service (SRV) and TTL-marker (TXT) data, in RFC 1035 wire form, big-endian.
// Each writes at the start of its destination and returns the room left; a
// destination without room raises the writer's "too long" error.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstdint>

class DNSName;
class DNSNameCompressor;
struct IPAddress;

class DNSMessageHeaderTooLong : public DebuggableException {};
class DNSRecordTooLong : public DebuggableException {};
class DNSIP4Or6AddressRecordDataTooLong : public DebuggableException {};
class DNSServiceRecordDataTooLong : public DebuggableException {};
class DNSOrvaneTTLRecordDataTooLong : public DebuggableException {};

namespace DNSRecordType {
constexpr std::uint16_t A = 1;
constexpr std::uint16_t TXT = 16;
constexpr std::uint16_t AAAA = 28;
constexpr std::uint16_t SRV = 33;
}  // namespace DNSRecordType
constexpr std::uint16_t DNSClassIN = 1;

struct DNSMessageHeader {
  std::uint16_t ID = 0;
  bool QR = false;
  std::uint8_t Opcode = 0;  // 4 bits
  bool AA = false;
  bool TC = false;
  bool RD = false;
  bool RA = false;
  std::uint8_t RCODE = 0;  // 4 bits
  std::uint16_t QDCOUNT = 0;
  std::uint16_t ANCOUNT = 0;
  std::uint16_t NSCOUNT = 0;
  std::uint16_t ARCOUNT = 0;
};

struct DNSServiceRecordData {
  std::uint16_t Priority = 0;
  std::uint16_t Weight = 0;
  std::uint16_t Port = 0;
  // The target's wire bytes, uncompressed.
  ConstData Target;
};

// The 12-byte header.
MutableData WriteDNSMessageHeader(MutableData destination, const DNSMessageHeader& header);
// The owner (compressed), TYPE, CLASS, TTL, RDLENGTH and the data.
MutableData WriteDNSRecord(MutableData destination, const DNSName& owner, std::uint16_t type, std::uint16_t recordClass,
                           std::uint32_t ttl, ConstData data, DNSNameCompressor& compressor);
// The 4 or 16 address bytes; the record type is A or AAAA by the family.
MutableData WriteDNSAddressRecordData(MutableData destination, const IPAddress& address);
// Priority, Weight, Port and the target, which is never compressed.
MutableData WriteDNSServiceRecordData(MutableData destination, const DNSServiceRecordData& data);
// One TXT character-string: the length 11, "OrvaneTTL=" and the value as one
// raw byte.
MutableData WriteDNSTTLRecordData(MutableData destination, std::uint8_t value);
