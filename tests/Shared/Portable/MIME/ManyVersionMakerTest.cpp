#include "Shared/Portable/MIME/ManyVersionMaker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ManyVersion Parse(std::string_view text, std::size_t split) {
  ManyVersion version{9, 9};
  ManyVersionMaker maker;
  DataReceiver& receiver = maker.SetTarget(version);
  DataReceiver::ReceiveAllPieces(receiver, {ConstData(text.substr(0, split)), ConstData(text.substr(split))});
  return version;
}

TEST(ManyVersionMakerTest, ReadsCountersInAnyPieces) {
  struct Case {
    std::string_view text;
    ManyVersion expected;
  };
  const Case cases[] = {
      {"", {}},
      {"1,2,3", {1, 2, 3}},
      {" 10 , 0 ,4294967295 ", {10, 0, 4294967295u}},
      {"0,0,7,0", {0, 0, 7}},
      {"5,,6", {5, 0, 6}},
  };
  for (const Case& c : cases)
    for (std::size_t split = 0; split <= c.text.size(); ++split)
      EXPECT_EQ(Parse(c.text, split), c.expected) << c.text << " split at " << split;
}

TEST(ManyVersionMakerTest, MalformedTextLeavesTheTargetAlone) {
  std::string many;
  for (int i = 0; i < 128; ++i) many += "1,";
  many += "1";
  for (const std::string& text : {std::string("1;2"), std::string("4294967296"), std::string("a"), many}) {
    ManyVersion version{9};
    ManyVersionMaker maker;
    EXPECT_THROW(DataReceiver::ReceiveAll(maker.SetTarget(version), ConstData(text)), InvalidManyVersionText) << text;
    EXPECT_EQ(version, ManyVersion({9}));
  }
  std::string exactly128 = many.substr(2);
  ManyVersion version;
  ManyVersionMaker maker;
  DataReceiver::ReceiveAll(maker.SetTarget(version), ConstData(exactly128));
  EXPECT_EQ(version.Counter(127), 1u);
}

}  // namespace
