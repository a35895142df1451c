#include "Shared/Portable/Pipeline/IntegerMaker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t kUntouched = 777;

template <typename Maker, typename Value>
Value Parse(const std::vector<std::string_view>& chunks, Value preset) {
  Value target = preset;
  Maker maker;
  maker.SetTarget(&target);
  maker.Start();
  for (std::string_view chunk : chunks) maker.Receive(ConstData(chunk));
  maker.End();
  return target;
}

TEST(IntegerMaker, ParsesOrLeavesTheTargetAlone) {
  struct Case {
    std::vector<std::string_view> chunks;
    std::uint32_t expected;
  } cases[] = {
      {{" 42 "}, 42},
      {{"\t7\t"}, 7},
      {{"4294967295"}, 4294967295u},
      {{"4294967296"}, kUntouched},
      {{"99999999999"}, kUntouched},
      {{"-1"}, kUntouched},
      {{"+1"}, kUntouched},
      {{"1.5"}, kUntouched},
      {{"12a"}, kUntouched},
      {{""}, kUntouched},
      {{}, kUntouched},
      {{"  "}, kUntouched},
      {{"1 2"}, 12},
      {{"4", "2"}, 42},
      {{"", "4", "", "2", ""}, 42},
      {{"4294967", "295"}, 4294967295u},
      {{"429496729", "6"}, kUntouched},
      {{"0"}, 0},
      {{"007"}, 7},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (std::string_view chunk : c.chunks) (joined += chunk) += '|';
    EXPECT_EQ(Parse<IntegerMaker>(c.chunks, kUntouched), c.expected) << "chunks: " << joined;
  }
}

TEST(IntegerMaker, EachStreamStartsAfresh) {
  std::uint32_t target = kUntouched;
  IntegerMaker maker(&target);
  DataReceiver::ReceiveAll(maker, ConstData(std::string_view("x")));
  EXPECT_EQ(target, kUntouched);
  DataReceiver::ReceiveAll(maker, ConstData(std::string_view("5")));
  EXPECT_EQ(target, 5u) << "an invalid earlier stream must not spoil the next";
  DataReceiver::ReceiveAll(maker, ConstData(std::string_view("6")));
  EXPECT_EQ(target, 6u) << "the value must not carry over";
}

TEST(IntegerMaker, WithoutTargetParsesHarmlessly) {
  IntegerMaker maker;
  EXPECT_NO_THROW(DataReceiver::ReceiveAll(maker, ConstData(std::string_view("12"))));
}

TEST(Uint64Maker, ParsesUpToTheLargest64BitValue) {
  constexpr std::uint64_t kPreset = 5;
  EXPECT_EQ(Parse<Uint64Maker>({"18446744073709551615"}, kPreset), UINT64_MAX);
  EXPECT_EQ(Parse<Uint64Maker>({"18446744073709551616"}, kPreset), kPreset);
  EXPECT_EQ(Parse<Uint64Maker>({"184467440737095516150"}, kPreset), kPreset);
  EXPECT_EQ(Parse<Uint64Maker>({"4294967296"}, kPreset), 4294967296u);
  EXPECT_EQ(Parse<Uint64Maker>({" 1844674407", "3709551615 "}, kPreset), UINT64_MAX);
}

}  // namespace
