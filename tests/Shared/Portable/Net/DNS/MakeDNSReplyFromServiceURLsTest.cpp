#include "Shared/Portable/Net/DNS/MakeDNSReplyFromServiceURLs.h"

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Net/DNS/DNSName.h"
#include "Shared/Portable/Net/DNS/DNSRecords.h"
#include "Shared/Portable/Net/ParseIPAddress.h"
#include "Shared/Portable/Net/URLInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

ServiceURLEntry Entry(std::string_view url, std::string_view relativeName, std::uint8_t ttl = ServiceURLEntry::NoTTL,
                      std::uint16_t priority = 0, std::uint16_t weight = 0) {
  ServiceURLEntry entry;
  entry.URL = AutoUString<UTF8>(UTF8Ref(url));
  entry.RelativeName = AutoUString<UTF8>(UTF8Ref(relativeName));
  entry.TTL = ttl;
  entry.Priority = priority;
  entry.Weight = weight;
  return entry;
}

// The message as the relay list updater makes it: a destination of
// (entries + 1) x 1024 bytes, zone label "z", domain "d", default port 80.
std::string Reply(const std::vector<ServiceURLEntry>& entries, std::string_view encoding = "utf-8",
                  std::size_t size = 0) {
  std::string buffer(size != 0 ? size : (entries.size() + 1) * 1024, '\xEE');
  const MutableData destination(buffer.data(), buffer.size());
  const MutableData rest = MakeDNSReplyFromServiceURLs(destination, UTF8Ref("z"), entries, 80, UTF8Ref("d"),
                                                       IANANamedTextEncoding(UTF8Ref(encoding)));
  buffer.resize(static_cast<std::size_t>(rest.begin - destination.begin));
  return buffer;
}

std::string Header(int answers, int additional) {
  return "\0\0\x80\0\0\0"s + char(answers >> 8) + char(answers) + "\0\0"s + char(additional >> 8) + char(additional);
}

std::string Record(const std::string& owner, int type, const std::string& data) {
  return owner + char(type >> 8) + char(type) + "\0\1\0\0\0\0"s + char(data.size() >> 8) + char(data.size()) + data;
}

// Owner, type and data of each record, read back with DNSName.
struct ReadRecord {
  std::string owner;
  int type;
  std::string data;
};

std::vector<ReadRecord> ReadRecords(const std::string& message) {
  const ConstData all(message.data(), message.size());
  const std::size_t count = (std::uint8_t(message[6]) << 8 | std::uint8_t(message[7])) +
                            (std::uint8_t(message[10]) << 8 | std::uint8_t(message[11]));
  std::vector<ReadRecord> records;
  std::size_t p = 12;
  for (std::size_t i = 0; i < count; ++i) {
    ReadRecord record;
    record.owner = DNSName(all, all.begin + p).MakeString();
    while (message[p] != 0 && std::uint8_t(message[p]) < 0xC0) p += 1 + std::uint8_t(message[p]);
    p += message[p] == 0 ? 1 : 2;
    record.type = std::uint8_t(message[p]) << 8 | std::uint8_t(message[p + 1]);
    const std::size_t length = std::uint8_t(message[p + 8]) << 8 | std::uint8_t(message[p + 9]);
    record.data = message.substr(p + 10, length);
    p += 10 + length;
    records.push_back(record);
  }
  EXPECT_EQ(p, message.size());
  return records;
}

TEST(MakeDNSReplyFromServiceURLs, WritesTheRelayListByteForByte) {
  EXPECT_EQ(Reply({}), "\0\0\x80\0\0\0\0\0\0\0\0\0"s);

  EXPECT_EQ(Reply({Entry("http://r1.d:52311/", "a", ServiceURLEntry::NoTTL, 1, 2)}),
            Header(1, 0) + Record("\1a\1z\0"s, 33, "\0\1\0\2\xCC\x57\2r1\1d\0"s));

  // The second owner and the TXT owner point back; SRV targets never do and
  // are never pointed to, so the A record's owner is written out.
  const std::string aOwnerAt = "\xC0"s + char(12 + 5 + 10 + 6 + 12 + 2 + 10 + 6 + 12);
  EXPECT_EQ(Reply({Entry("http://10.0.0.1/", "a"), Entry("https://10.0.0.1:52311", "a", 5)}),
            Header(2, 2) +
                Record("\1a\1z\0"s, 33,
                       "\0\0\0\0\0\x50\x08"
                       "10_0_0_1\1d\0"s) +
                Record("\xC0\x0C"s, 33,
                       "\0\0\0\0\xCC\x57\x08"
                       "10_0_0_1\1d\0"s) +
                Record("\x08"
                       "10_0_0_1\1d\0"s,
                       1, "\x0A\0\0\1"s) +
                Record(aOwnerAt, 16, "\x0BOrvaneTTL=\x05"s));
}

TEST(MakeDNSReplyFromServiceURLs, AddressRecordsAreDistinctAndOrderedIPv4First) {
  const std::string message =
      Reply({Entry("http://[fe80::1]:1/", "a"), Entry("http://10.0.0.2/", "b"), Entry("http:// 10.0.0.1 /", ""),
             Entry("http://10.0.0.2:8/", "c"), Entry("http://[FE80::1]/", "a")});
  const auto records = ReadRecords(message);
  ASSERT_EQ(records.size(), 8u);
  EXPECT_EQ(message.substr(0, 12), Header(5, 3));
  const std::string v6Label = "fe80_0000_0000_0000_0000_0000_0000_0001";
  EXPECT_EQ(records[0].owner, "a.z.");
  EXPECT_EQ(records[0].data, "\0\0\0\0\0\1\x27"s + v6Label + "\1d\0"s);
  EXPECT_EQ(records[2].owner, "z.");
  EXPECT_EQ(records[5].owner, "10_0_0_1.d.");
  EXPECT_EQ(records[5].type, 1);
  EXPECT_EQ(records[6].owner, "10_0_0_2.d.");
  EXPECT_EQ(records[7].owner, v6Label + ".d.");
  EXPECT_EQ(records[7].type, 28);
  EXPECT_EQ(records[7].data, "\xFE\x80"s + std::string(13, '\0') + "\1");
}

TEST(MakeDNSReplyFromServiceURLs, HostNamesAreConvertedAndAllZeroAddressesAreNames) {
  const std::string message =
      Reply({Entry("http://0.0.0.0/", "a", 7), Entry("http://caf\xC3\xA9.d:81/", "b")}, "iso-8859-1");
  const auto records = ReadRecords(message);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].data,
            "\0\0\0\0\0\x50\1"
            "0\1"
            "0\1"
            "0\1"
            "0\0"s);
  EXPECT_EQ(records[1].data, "\0\0\0\0\0\x51\4caf\xE9\1d\0"s);
  EXPECT_EQ(records[2].owner, "0.0.0.0.");
  EXPECT_EQ(records[2].type, 16);
}

TEST(MakeDNSReplyFromServiceURLs, FailuresLeaveTheFunction) {
  EXPECT_THROW(Reply({Entry("http://r1.d:70000/", "a")}), InvalidPortNumber);
  EXPECT_THROW(Reply({Entry("r1", "a")}), NoHostError);
  EXPECT_THROW(Reply({Entry("http://r1..d/", "a")}), BadDNSName);
  EXPECT_THROW(Reply({Entry("http://r1.d/", "a..b")}), BadDNSName);
  EXPECT_THROW(Reply({Entry("http://r1.d/", "a")}, "utf-8", 11), DNSMessageHeaderTooLong);
  std::string buffer(40, '\xEE');
  const std::vector<ServiceURLEntry> entries{Entry("http://r1.d/", "a")};
  EXPECT_THROW(MakeDNSReplyFromServiceURLs(MutableData(buffer.data(), 30), UTF8Ref("z"), entries, 80, UTF8Ref("d"),
                                           IANANamedTextEncoding(UTF8Ref("utf-8"))),
               DNSRecordTooLong);
  EXPECT_EQ(buffer.substr(30), std::string(10, '\xEE'));
}

TEST(MakeDNSReplyFromServiceURLs, InventedLabelsAndAddressTexts) {
  std::string buffer(60, '\0');
  const MutableData all(buffer.data(), buffer.size());
  IPAddress zoned = ParseIPAddress(UTF8Ref("fe80::1%7"));
  MutableData rest = WriteInventedNameComponent(all, zoned);
  EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(rest.begin - all.begin)),
            "\x29"
            "fe80_0000_0000_0000_0000_0000_0000_0001*7"s);
  EXPECT_THROW(WriteInventedNameComponent(MutableData(buffer.data(), 39), zoned), DNSNameTooLong);
  EXPECT_EQ(IPAddressLabelText(zoned).View(), "fe80_0000_0000_0000_0000_0000_0000_0001");
  EXPECT_EQ(IPAddressLabelText(ParseIPAddress(UTF8Ref("10.0.0.1"))).View(), "10_0_0_1");

  const struct {
    std::string_view text;
    bool isAddress;
  } cases[] = {{"10.0.0.1", true}, {"::1", true},     {"fe80::1%eth0", true}, {"", false},
               {"r1.d", false},    {"10.0.0", false}, {"[::1]", false}};
  for (const auto& c : cases) EXPECT_EQ(HostIsIPAddress(UTF8Ref(c.text)), c.isAddress) << c.text;
}

}  // namespace
