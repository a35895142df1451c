#include "Shared/Portable/MIME/ManyVersion.h"

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(ManyVersionTest, TrailingZerosCountForNothing) {
  EXPECT_EQ(ManyVersion({1, 2}), ManyVersion({1, 2, 0, 0}));
  EXPECT_EQ(ManyVersion(), ManyVersion({0, 0}));
  EXPECT_FALSE(ManyVersion({1, 2}) == ManyVersion({1, 2, 1}));
  EXPECT_FALSE(ManyVersion({0, 2}) == ManyVersion({2}));
  EXPECT_TRUE(ManyVersion({0, 0}).IsZero());
  EXPECT_FALSE(ManyVersion({0, 1}).IsZero());
}

TEST(ManyVersionTest, Text) {
  EXPECT_EQ(ManyVersion({1, 0, 4294967295u, 0}).ToText().View(), "1,0,4294967295");
  EXPECT_EQ(ManyVersion({0, 0}).ToText().View(), "");
  ManyVersion version;
  version.SetCounter(3, 7);
  EXPECT_EQ(version.ToText().View(), "0,0,0,7");
  EXPECT_EQ(version.Counter(200), 0u);
  EXPECT_NO_THROW(version.SetCounter(127, 1));
  EXPECT_THROW(version.SetCounter(128, 1), std::out_of_range);
}

}  // namespace

namespace {

TEST(ManyVersionTest, Relations) {
  struct Case {
    ManyVersion a;
    ManyVersion b;
    bool covers, strictlyCovers, precedesOrEquals;
  };
  const Case cases[] = {
      {{3, 1}, {2, 1}, true, true, false},
      {{2, 1}, {3, 1}, false, false, true},
      {{3, 1}, {3, 1, 0}, true, false, true},
      {{3, 1}, {1, 5}, false, false, false},
      {{1, 5}, {3, 1}, false, false, true},
      {{}, {}, true, false, true},
      {{0, 0, 1}, {}, true, true, false},
      {{}, {0, 0, 1}, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a.ToText().View()) + " vs " + std::string(c.b.ToText().View()));
    EXPECT_EQ(c.a.Covers(c.b), c.covers);
    EXPECT_EQ(c.a.StrictlyCovers(c.b), c.strictlyCovers);
    EXPECT_EQ(c.a.PrecedesOrEquals(c.b), c.precedesOrEquals);
  }
}

TEST(ManyVersionTest, UnionIntersectionAndTrimmedForm) {
  EXPECT_EQ(ManyVersion::Union({3, 1}, {1, 5, 2}), ManyVersion({3, 5, 2}));
  EXPECT_EQ(ManyVersion::Intersection({3, 1}, {1, 5, 2}), ManyVersion({1, 1}));
  EXPECT_EQ(ManyVersion::Intersection({}, {1, 5}), ManyVersion());
  EXPECT_EQ(ManyVersion({4, 0, 2, 0, 0}).Trimmed(), (std::vector<std::uint32_t>{4, 0, 2}));
  EXPECT_TRUE(ManyVersion({0, 0}).Trimmed().empty());
}

TEST(ManyVersionTest, ByteForm) {
  std::string bytes;
  StringReceiver sink(bytes);
  sink.Start();
  ManyVersion({1, 0x01020304, 0, 0}).Write(sink);
  sink.End();
  EXPECT_EQ(bytes, std::string("\x02\x01\x00\x00\x00\x04\x03\x02\x01", 9));

  ConstDataReader reader{ConstData(bytes)};
  EXPECT_EQ(ManyVersion::Read(reader), ManyVersion({1, 0x01020304}));

  const std::string tooMany("\x81", 1);
  ConstDataReader overflowing((ConstData(tooMany)));
  EXPECT_THROW(ManyVersion::Read(overflowing), RequiredValueWouldOverflow);
  const std::string shortForm("\x02\x01\x00\x00\x00", 5);
  ConstDataReader shortReader((ConstData(shortForm)));
  EXPECT_THROW(ManyVersion::Read(shortReader), NoMoreData);
}

TEST(ManyVersionTest, DigestNamesTheTextForm) {
  InitializeOpenSSL(false);
  // SHA-1 of "1,2".
  EXPECT_EQ(ManyVersion({1, 2, 0}).DigestText(), "2219fecb861ae82ba2706e49a065c8d155e9f2a6");
}

}  // namespace
