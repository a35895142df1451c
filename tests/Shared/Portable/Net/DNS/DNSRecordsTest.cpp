#include "Shared/Portable/Net/DNS/DNSRecords.h"

#include "Shared/Portable/Net/DNS/DNSNameCompressor.h"
#include "Shared/Portable/Net/DNS/DNSNameWriters.h"
#include "Shared/Portable/Net/ParseIPAddress.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;

// A name written from text into a buffer of its own, as the record writers
// get their owners.
struct OwnerName {
  std::array<std::uint8_t, 300> bytes{};
  std::uint8_t* end;
  explicit OwnerName(std::string_view text)
      : end(WriteAbsoluteDNSName(MutableData(bytes.data(), bytes.size()), UTF8Ref(text)).begin) {}
  DNSName Name() const { return DNSName(ConstData(bytes.data(), end), bytes.data()); }
};

struct Message {
  std::string bytes;
  explicit Message(std::size_t size) : bytes(size, '\xEE') {}
  MutableData All() { return MutableData(bytes.data(), bytes.size()); }
  std::string Upto(MutableData rest) const {
    return bytes.substr(0, static_cast<std::size_t>(rest.begin - reinterpret_cast<const std::uint8_t*>(bytes.data())));
  }
};

std::string Of(MutableData written, MutableData rest) {
  return std::string(reinterpret_cast<const char*>(written.begin),
                     static_cast<std::size_t>(rest.begin - written.begin));
}

const std::string RecordTail = "\0\x10\0\1\0\0\0\0\0\1\x7F"s;  // TXT, IN, TTL 0, one data byte

TEST(DNSNameCompressor, PointsToEarlierNamesAndSuffixesIgnoringCase) {
  Message message(200);
  DNSNameCompressor compressor(message.All());
  const ConstData data("\x7F", 1);
  MutableData rest = message.All();
  rest = WriteDNSRecord(rest, OwnerName("r1.zone.").Name(), DNSRecordType::TXT, DNSClassIN, 0, data, compressor);
  rest = WriteDNSRecord(rest, OwnerName("R1.ZONE.").Name(), DNSRecordType::TXT, DNSClassIN, 0, data, compressor);
  rest = WriteDNSRecord(rest, OwnerName("a.zone").Name(), DNSRecordType::TXT, DNSClassIN, 0, data, compressor);
  rest = WriteDNSRecord(rest, OwnerName(".").Name(), DNSRecordType::TXT, DNSClassIN, 0, data, compressor);
  EXPECT_EQ(message.Upto(rest),
            "\2r1\4zone\0"s + RecordTail +     // written out at offset 0
                "\xC0\x00"s + RecordTail +     // the same name in other case
                "\1a\xC0\x03"s + RecordTail +  // "zone." at offset 3
                "\0"s + RecordTail);
}

TEST(DNSNameCompressor, NamesBeyondThePointerReachAreNotPointedTo) {
  Message message(DNSNameCompressor::PointerReach + 100);
  DNSNameCompressor compressor(message.All());
  MutableData rest = message.All();
  rest.begin += DNSNameCompressor::PointerReach - 2;
  // "zone." starts at 16384 - 2 + 3: out of reach; "x.zone." at 16382 is not.
  rest = compressor.Compress(rest, OwnerName("x.zone").Name(), DNSNameCompressor::LabelBudget);
  const MutableData second = rest;
  rest = compressor.Compress(rest, OwnerName("zone").Name(), DNSNameCompressor::LabelBudget);
  EXPECT_EQ(Of(second, rest), "\4zone\0"s);
  const MutableData third = rest;
  rest = compressor.Compress(rest, OwnerName("X.Zone").Name(), DNSNameCompressor::LabelBudget);
  EXPECT_EQ(Of(third, rest), "\xFF\xFE"s);
}

TEST(DNSNameCompressor, ARecordThatDoesNotFitIsRefusedWithoutWritingPastItsRoom) {
  Message message(40);
  DNSNameCompressor compressor(message.All());
  const OwnerName owner("r1.zone");
  const ConstData data("abcd", 4);
  MutableData rest = WriteDNSRecord(message.All(), owner.Name(), 1, 1, 0, data, compressor);
  // The owner is a 2-byte pointer; 8 bytes are left for 10 + 4.
  const MutableData tenBytes(rest.begin, rest.begin + 10);
  EXPECT_THROW(WriteDNSRecord(tenBytes, owner.Name(), 1, 1, 0, data, compressor), DNSRecordTooLong);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(tenBytes.end), 40 - 9 - 10 - 4 - 10), std::string(7, '\xEE'));
  const MutableData small(rest.begin, rest.begin + 1);
  EXPECT_THROW(WriteDNSRecord(small, owner.Name(), 1, 1, 0, data, compressor), DNSNameTooLong);
}

TEST(DNSNameCompressor, ALabelBudgetStopsALoopingName) {
  const std::string loop = "\1a\xC0\x00"s;
  const DNSName name(ConstData(loop.data(), loop.size()), reinterpret_cast<const std::uint8_t*>(loop.data()));
  Message message(2000);
  DNSNameCompressor compressor(message.All());
  EXPECT_THROW(compressor.Compress(message.All(), name, DNSNameCompressor::LabelBudget), BadDNSName);
}

TEST(DNSRecords, WriteTheHeaderAndRecordData) {
  DNSMessageHeader header;
  header.ID = 0x1234;
  header.QR = true;
  header.Opcode = 2;
  header.AA = true;
  header.RD = true;
  header.RCODE = 3;
  header.QDCOUNT = 1;
  header.ANCOUNT = 0x0203;
  header.NSCOUNT = 4;
  header.ARCOUNT = 0xFFFF;
  Message m(12);
  EXPECT_EQ(m.Upto(WriteDNSMessageHeader(m.All(), header)), "\x12\x34\x95\x03\0\1\2\3\0\4\xFF\xFF"s);
  Message shortHeader(11);
  EXPECT_THROW(WriteDNSMessageHeader(shortHeader.All(), header), DNSMessageHeaderTooLong);

  Message ttl(12);
  EXPECT_EQ(ttl.Upto(WriteDNSTTLRecordData(ttl.All(), 5)), "\x0BOrvaneTTL=\x05"s);
  Message shortTTL(11);
  EXPECT_THROW(WriteDNSTTLRecordData(shortTTL.All(), 5), DNSOrvaneTTLRecordDataTooLong);

  const std::string target = "\2r1\1d\0"s;
  const DNSServiceRecordData srv{1, 0x0203, 52311, ConstData(target)};
  Message service(12);
  EXPECT_EQ(service.Upto(WriteDNSServiceRecordData(service.All(), srv)), "\0\1\2\3\xCC\x57"s + target);
  Message shortService(11);
  EXPECT_THROW(WriteDNSServiceRecordData(shortService.All(), srv), DNSServiceRecordDataTooLong);

  Message v4(4);
  EXPECT_EQ(v4.Upto(WriteDNSAddressRecordData(v4.All(), ParseIPAddress(UTF8Ref("10.0.0.1")))), "\x0A\0\0\1"s);
  Message v6(16);
  EXPECT_EQ(v6.Upto(WriteDNSAddressRecordData(v6.All(), ParseIPAddress(UTF8Ref("fe80::1")))),
            "\xFE\x80"s + std::string(13, '\0') + "\1");
  Message shortV6(15);
  EXPECT_THROW(WriteDNSAddressRecordData(shortV6.All(), ParseIPAddress(UTF8Ref("fe80::1"))),
               DNSIP4Or6AddressRecordDataTooLong);
  Message shortV4(3);
  EXPECT_THROW(WriteDNSAddressRecordData(shortV4.All(), ParseIPAddress(UTF8Ref("10.0.0.1"))),
               DNSIP4Or6AddressRecordDataTooLong);
}

}  // namespace
