#include "Shared/Portable/BinaryDiff/CommonBlockFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::string RandomBytes(std::size_t length, std::uint32_t seed) {
  std::mt19937 generator(seed);
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

// What the difference maker accepts: the 32 bytes before both positions agree.
bool Verified(const std::string& a, const std::string& b, CommonBlockPositions found) {
  return found.a >= 32 && found.b >= 32 && found.a <= a.size() && found.b <= b.size() &&
         std::memcmp(a.data() + found.a - 32, b.data() + found.b - 32, 32) == 0;
}

// Feeds both streams through one finder in windows of `window` bytes,
// refilling a window whenever it runs dry, and collects every candidate.
std::vector<CommonBlockPositions> AllCandidates(const std::string& a, const std::string& b, std::size_t window) {
  CommonBlockFinder finder;
  std::vector<CommonBlockPositions> candidates;
  std::size_t nextA = 0;
  std::size_t nextB = 0;
  ConstData windowA;
  ConstData windowB;
  for (;;) {
    if (windowA.Empty() && nextA < a.size()) {
      const std::size_t n = std::min(window, a.size() - nextA);
      windowA = ConstData(a.data() + nextA, n);
      nextA += n;
    }
    if (windowB.Empty() && nextB < b.size()) {
      const std::size_t n = std::min(window, b.size() - nextB);
      windowB = ConstData(b.data() + nextB, n);
      nextB += n;
    }
    if (windowA.Empty() && windowB.Empty()) return candidates;
    if (const CommonBlockPositions found = finder.FindCommonBlock(windowA, windowB); found.Found())
      candidates.push_back(found);
  }
}

TEST(CommonBlockFinder, IdenticalStreamsMeetByPosition20) {
  struct Case {
    const char* name;
    std::string data;
    CommonBlockPositions expected;
  } cases[] = {
      {"zeros", std::string(64, '\0'), {4, 5}},
      {"random", RandomBytes(64, 1), {20, 20}},
      {"exactly 20 random bytes", RandomBytes(20, 2), {20, 20}},
  };
  for (const Case& c : cases) {
    CommonBlockFinder finder;
    ConstData a(c.data);
    ConstData b(c.data);
    EXPECT_EQ(finder.FindCommonBlock(a, b), c.expected) << c.name;
    // Each stream was read only up to the byte that completed the candidate.
    EXPECT_EQ(c.data.size() - a.Length(), std::max(c.expected.a, c.expected.b)) << c.name;
  }
}

TEST(CommonBlockFinder, ABlockOfAtLeast52BytesIsFoundWhereverItLies) {
  for (std::size_t blockLength : {52u, 53u, 100u, 1000u}) {
    for (std::size_t window : {std::size_t{1} << 20, std::size_t{97}, std::size_t{1}}) {
      const std::string block = RandomBytes(blockLength, 3);
      const std::string a = RandomBytes(1003, 4) + block + RandomBytes(500, 5);
      const std::string b = RandomBytes(777, 6) + block + RandomBytes(1300, 7);
      const auto candidates = AllCandidates(a, b, window);
      const auto match = std::find_if(candidates.begin(), candidates.end(),
                                      [&](CommonBlockPositions c) { return Verified(a, b, c); });
      ASSERT_NE(match, candidates.end()) << blockLength << " " << window;
      // A verified pair lies in the block, at the same offset in both streams.
      EXPECT_EQ(match->a - 1003, match->b - 777) << blockLength << " " << window;
      EXPECT_LE(match->a, 1003 + blockLength) << blockLength << " " << window;
    }
  }
}

TEST(CommonBlockFinder, UnrelatedStreamsGiveNoVerifiedCandidate) {
  const std::string a = RandomBytes(20000, 8);
  const std::string b = RandomBytes(20000, 9);
  for (CommonBlockPositions c : AllCandidates(a, b, 4096)) EXPECT_FALSE(Verified(a, b, c)) << c.a << " " << c.b;
}

// One stream leaves an entry of zeros' hash in the table; the other then
// reads zeros alone and would meet it, unless the caller skipped ahead first.
TEST(CommonBlockFinder, EntriesFromBeforeASkipAreNotProposed) {
  struct Case {
    const char* name;
    bool zerosInA;  // which stream writes the entry of zeros
    CommonBlockPositions withoutSkip;
  } cases[] = {
      // A writes the hash of four zeros at 4; B, after five ones and 35 zeros, reads it at 40.
      {"entry of A", true, {4, 40}},
      // B writes the hash of five zeros at 5; A, after five ones and 35 zeros, reads it at 40.
      {"entry of B", false, {40, 5}},
  };
  for (const Case& c : cases) {
    for (bool skip : {false, true}) {
      CommonBlockFinder finder;
      const std::string zeros(5, '\0');
      const std::string ones(5, '\x01');
      ConstData a(c.zerosInA ? zeros : ones);
      ConstData b(c.zerosInA ? ones : zeros);
      EXPECT_FALSE(finder.FindCommonBlock(a, b).Found()) << c.name;
      ASSERT_TRUE(a.Empty() && b.Empty()) << c.name;

      if (skip) finder.SetMinimumPositions(50, 50);
      const std::string moreZeros(40, '\0');
      ConstData none;
      ConstData more(moreZeros);
      const CommonBlockPositions found =
          c.zerosInA ? finder.FindCommonBlock(none, more) : finder.FindCommonBlock(more, none);
      EXPECT_EQ(found, skip ? CommonBlockPositions{} : c.withoutSkip) << c.name << " skip " << skip;
    }
  }
}

// A skip sets a stream's count of consumed bytes and restarts its hash; a skip
// to a position already passed changes nothing.
TEST(CommonBlockFinder, SkipsMoveOnlyForward) {
  const std::string data = RandomBytes(200, 10);
  CommonBlockFinder finder;
  ConstData none;
  ConstData firstOfB(data.data(), 10);
  EXPECT_FALSE(finder.FindCommonBlock(none, firstOfB).Found());

  finder.SetMinimumPositions(100, 5);
  // Both streams go on with the same bytes: A counts them from 100 with a
  // fresh hash, B from 10 with the first 10 bytes still in its hash. Their
  // hashes agree once those have aged out (32 bytes on), at the first offset
  // that both samplings reach: 40.
  ConstData a(data.data() + 10, 100);
  ConstData b(data.data() + 10, 100);
  EXPECT_EQ(finder.FindCommonBlock(a, b), (CommonBlockPositions{140, 50}));
}

}  // namespace
