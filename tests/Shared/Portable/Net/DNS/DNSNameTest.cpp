#include "Shared/Portable/Net/DNS/DNSName.h"

#include "Shared/Portable/Net/DNS/DNSNameWriters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;

ConstData Message(const std::string& bytes) { return ConstData(bytes.data(), bytes.size()); }

DNSName NameAt(const std::string& bytes, std::size_t position) {
  const ConstData message = Message(bytes);
  return DNSName(message, message.begin + position);
}

std::string MessageOf(const BadDNSName& e) { return std::string(e.GetMessage().View()); }

// Fills a buffer that is one byte longer than the room given to the writer and
// checks that the extra byte stays untouched.
struct GuardedBuffer {
  std::string bytes;
  explicit GuardedBuffer(std::size_t room) : bytes(room + 1, '\xEE') {}
  MutableData Room() { return MutableData(bytes.data(), bytes.size() - 1); }
  std::string Written(MutableData rest) const {
    return bytes.substr(0, static_cast<std::size_t>(rest.begin - reinterpret_cast<const std::uint8_t*>(bytes.data())));
  }
  bool GuardIntact() const { return bytes.back() == '\xEE'; }
};

TEST(DNSNameWriters, WriteLabelsOfAbsoluteAndRelativeNames) {
  const struct {
    bool absolute;
    std::string_view text;
    std::string wire;
  } cases[] = {
      {true, "a.b", "\1a\1b\0"s},
      {true, "a.b.", "\1a\1b\0"s},
      {true, "a.b..", "\1a\1b\0"s},
      {true, ".", "\0"s},
      {true, "", "\0"s},
      {true, "Ab.\xE9", "\2Ab\1\xE9\0"s},
      {false, "_x._tcp", "\2_x\4_tcp"s},
      {false, "a.", "\1a"s},
      {false, "", ""s},
  };
  for (const auto& c : cases) {
    GuardedBuffer buffer(40);
    const MutableData rest = c.absolute ? WriteAbsoluteDNSName(buffer.Room(), UTF8Ref(c.text))
                                        : WriteRelativeDNSName(buffer.Room(), UTF8Ref(c.text));
    EXPECT_EQ(buffer.Written(rest), c.wire) << c.text;
  }
}

TEST(DNSNameWriters, RefuseEmptyLabelsLongLabelsAndShortDestinations) {
  for (const std::string_view text : {"a..b", ".a", "a...b"}) {
    GuardedBuffer buffer(40);
    EXPECT_THROW(WriteAbsoluteDNSName(buffer.Room(), UTF8Ref(text)), BadDNSName) << text;
  }
  for (const std::string_view text : {"a..b", ".a", "a.."}) {
    GuardedBuffer buffer(40);
    EXPECT_THROW(WriteRelativeDNSName(buffer.Room(), UTF8Ref(text)), BadDNSName) << text;
  }
  try {
    GuardedBuffer buffer(40);
    WriteAbsoluteDNSName(buffer.Room(), UTF8Ref("x.a..b"));
    FAIL();
  } catch (const BadDNSName& e) {
    EXPECT_EQ(MessageOf(e), "WriteAbsoluteDNSName(): component is empty for name = .b");
  }

  const std::string label63(63, 'q');
  GuardedBuffer fits(64);
  EXPECT_EQ(fits.Written(WriteDNSNameComponent(fits.Room(), ConstData(label63))), "\x3F" + label63);
  EXPECT_TRUE(fits.GuardIntact());
  GuardedBuffer big(100);
  EXPECT_THROW(WriteDNSNameComponent(big.Room(), ConstData(std::string(64, 'q'))), BadDNSName);

  GuardedBuffer tight(5);
  EXPECT_THROW(WriteAbsoluteDNSName(tight.Room(), UTF8Ref("ab.cd")), DNSNameTooLong);
  EXPECT_TRUE(tight.GuardIntact());
  GuardedBuffer none(0);
  EXPECT_THROW(WriteAbsoluteDNSName(none.Room(), UTF8Ref("")), DNSNameTooLong);
  EXPECT_TRUE(none.GuardIntact());
}

TEST(DNSName, ReadsLabelsAndFollowsPointersBack) {
  const struct {
    std::string message;
    std::size_t position;
    std::string_view text;
  } cases[] = {
      {"\3foo\0"s, 0, "foo."},
      {"\0"s, 0, "."},
      {"\3foo\0\1a\xC0\x00"s, 5, "a.foo."},
      {"\3foo\0\xC0\x00"s, 5, "foo."},
      {"\1x\2ab\0\1c\xC0\x02"s, 6, "c.ab."},
  };
  for (const auto& c : cases) EXPECT_EQ(NameAt(c.message, c.position).MakeString(), c.text) << c.text;
  EXPECT_EQ(DNSName().MakeString(), ".");
  EXPECT_TRUE(DNSName().IsRoot());
  const std::string message = "\3foo\0"s;
  EXPECT_EQ(NameAt(message, 0).Label().View(), "foo");
  EXPECT_TRUE(NameAt(message, 0).Next().IsRoot());
}

TEST(DNSName, RefusesBadPointersAndLabels) {
  const struct {
    std::string message;
    std::size_t position;
    std::string_view error;
  } cases[] = {
      {"\x01\x02\x03\xC0\x05"s, 3, "DNSName(): offset >= message.Length(), theMessage = "},
      {"\xC0\x05\x01\x02\x03"s, 0, "DNSName(): offset >= message.Length(), theMessage = "},
      {"\1a\0\xC0"s, 3, "DNSName(): message.End() - name < 2, theMessage = "},
      {"\xC0\x02\1a\0"s, 0, "DNSName(): offset points forward, theMessage = "},
      {"\xC0\x00"s, 0, "DNSName(): offset points forward, theMessage = "},
      {"\1a\0\xC0\x00\xC0\x03"s, 5, "DNSName(): *name >= uncompressedEnd, *name= 192"},
      {"\x40"s + std::string(70, 'a'), 0, "DNSName(): *name >= uncompressedEnd, *name= 64"},
      {"\5ab"s, 0, "DNSName():  *name >= message.End() - name, *name= 5"},
      {"\3ab"s, 0, "DNSName():  *name >= message.End() - name, *name= 3"},
  };
  for (const auto& c : cases) {
    try {
      NameAt(c.message, c.position);
      ADD_FAILURE() << c.error;
    } catch (const BadDNSName& e) {
      EXPECT_EQ(MessageOf(e).substr(0, c.error.size()), c.error);
    }
  }
  // A name that runs off the end of the message without its root.
  const std::string unterminated = "\1a"s;
  EXPECT_THROW(NameAt(unterminated, 0).Next(), BadDNSName);
}

TEST(DNSName, PointerLoopsEndWithAnErrorInsteadOfRunningForever) {
  // "a" then a pointer back to "a": a.a.a.a...
  const std::string loop = "\1a\xC0\x00"s;
  try {
    NameAt(loop, 0).MakeString();
    FAIL();
  } catch (const BadDNSName& e) {
    std::string expected = "DNSName(): MakeString() : name = ";
    for (int i = 0; i < 255; ++i) expected += "a.";
    EXPECT_EQ(MessageOf(e), expected);
  }
  const std::string sameLoop = "\1A\xC0\x00"s;
  EXPECT_THROW((void)(NameAt(loop, 0) < NameAt(sameLoop, 0)), BadDNSName);
  // The same position is equal without walking it.
  EXPECT_FALSE(NameAt(loop, 0) < NameAt(loop, 0));
}

TEST(DNSName, OrdersLabelByLabelIgnoringCase) {
  const struct {
    std::string a;
    std::string b;
    int order;  // -1 a < b, 0 equal, 1 b < a
  } cases[] = {
      {"\3foo\0"s, "\3FOO\0"s, 0},   {"\1a\0"s, "\1b\0"s, -1}, {"\1a\0"s, "\1a\1b\0"s, -1}, {"\1a\0"s, "\2ab\0"s, -1},
      {"\1b\1a\0"s, "\1a\1z\0"s, 1}, {"\0"s, "\0"s, 0},        {"\0"s, "\1a\0"s, -1},
  };
  for (const auto& c : cases) {
    const DNSName a = NameAt(c.a, 0);
    const DNSName b = NameAt(c.b, 0);
    EXPECT_EQ(a < b, c.order < 0) << c.a << " " << c.b;
    EXPECT_EQ(b<a, c.order> 0) << c.a << " " << c.b;
  }
}

}  // namespace
