#include "Shared/Portable/Files/DirectoryUsageCounter.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Pipeline/Interruptor.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

namespace {

std::int64_t now = 0;
std::int64_t TestClock() noexcept { return now; }

class StopAtOnce : public Interruptor {
public:
  void CheckInterrupt() override { throw StopRequest(); }
};

class DirectoryUsageCounterTest : public ::testing::Test {
protected:
  void SetUp() override {
    now = 0;
    ASSERT_TRUE(first_.Made());
    ASSERT_TRUE(second_.Made());
    ASSERT_EQ(::mkdir(first_.Join("sub").c_str(), 0755), 0);
    WriteTestFile(first_.Join("a"), std::string(400, 'a'));
    WriteTestFile(first_.Join("_b"), std::string(100, 'b'));
    WriteTestFile(first_.Join("sub/_c"), std::string(250, 'c'));
    WriteTestFile(first_.Join("sub/d"), std::string(250, 'd'));
    WriteTestFile(second_.Join("_e"), "");
  }

  TemporaryDirectory first_;
  TemporaryDirectory second_;
  DirectoryUsageCounter counter_{TestClock};
};

TEST_F(DirectoryUsageCounterTest, RecountWalksBothTreesOnceEach) {
  counter_.Recount(first_.Location(), second_.Location());
  EXPECT_EQ(counter_.FileCount(), 5u);
  EXPECT_EQ(counter_.TotalBytes(), 1000u);
  EXPECT_EQ(counter_.PendingCount(), 3u);

  counter_.Recount(first_.Location(), first_.Location());
  EXPECT_EQ(counter_.FileCount(), 4u);  // the same directory twice counts once
  counter_.Recount(first_.Location(), FileLocation());
  EXPECT_EQ(counter_.FileCount(), 4u);
}

TEST_F(DirectoryUsageCounterTest, LimitsAreAtLeastTheCountOrMoreThanTheBytes) {
  counter_.Recount(first_.Location(), second_.Location());  // 5 files, 1000 bytes
  struct Case {
    std::uint64_t files;
    std::uint64_t bytes;
    bool over;
  };
  for (const Case& c : {Case{5, 5000, true}, Case{6, 5000, false}, Case{100, 1000, false}, Case{100, 999, true}})
    EXPECT_EQ(counter_.IsOverLimit(c.files, c.bytes), c.over) << c.files << " " << c.bytes;
}

TEST_F(DirectoryUsageCounterTest, CheckLimitsRecountsAtMostEveryFiveSeconds) {
  EXPECT_FALSE(counter_.CheckLimits(first_.Location(), 5, 1000));  // first call counts: 4 files
  EXPECT_EQ(counter_.FileCount(), 4u);
  WriteTestFile(first_.Join("f"), "x");
  now += DirectoryUsageCounter::RecountInterval;
  EXPECT_FALSE(counter_.CheckLimits(first_.Location(), 5, 1000));  // not more than five seconds: old figures
  EXPECT_EQ(counter_.FileCount(), 4u);
  now += 1;
  EXPECT_TRUE(counter_.CheckLimits(first_.Location(), 5, 1000));
  EXPECT_EQ(counter_.FileCount(), 5u);
}

TEST_F(DirectoryUsageCounterTest, RecountPendingLooksAtTheTopLevelOnly) {
  counter_.RecountPending(first_.Location(), second_.Location());
  EXPECT_EQ(counter_.PendingCount(), 2u);  // _b and _e, not sub/_c
  EXPECT_EQ(counter_.FileCount(), 0u);
  now += DirectoryUsageCounter::RecountInterval + 1;
  counter_.RecountPending(first_.Location(), first_.Location());
  EXPECT_EQ(counter_.PendingCount(), 2u);  // the same directory is walked twice
}

TEST_F(DirectoryUsageCounterTest, AStopRequestKeepsWhatWasCounted) {
  counter_.Recount(first_.Location(), second_.Location());
  StopAtOnce stop;
  EXPECT_NO_THROW(counter_.Recount(first_.Location(), second_.Location(), &stop));
  EXPECT_EQ(counter_.FileCount(), 0u);
  EXPECT_EQ(counter_.TotalBytes(), 0u);
}

// A clock whose second reading holds its thread until the test lets it go:
// that thread holds the recount lock meanwhile and then finds a recount due.
std::promise<void> clockEntered;
std::shared_future<void> clockReleased;
std::atomic<int> clockCalls{0};
std::int64_t BlockingClock() noexcept {
  const int call = clockCalls.fetch_add(1);
  if (call == 0) return 0;
  if (call == 1) {
    clockEntered.set_value();
    clockReleased.wait();
  }
  return 2 * DirectoryUsageCounter::RecountInterval;
}

TEST_F(DirectoryUsageCounterTest, ARequestNeverWaitsForAnotherThreadsRecount) {
  clockEntered = std::promise<void>();
  std::promise<void> release;
  clockReleased = release.get_future().share();
  clockCalls = 0;
  DirectoryUsageCounter counter(BlockingClock);
  EXPECT_FALSE(counter.CheckLimits(first_.Location(), 5, 5000));  // 4 files
  WriteTestFile(first_.Join("f"), "x");

  std::future<bool> recounting =
      std::async(std::launch::async, [&] { return counter.CheckLimits(first_.Location(), 5, 5000); });
  clockEntered.get_future().wait();
  // The other thread holds the recount lock: this one answers from the old figures.
  EXPECT_FALSE(counter.CheckLimits(first_.Location(), 5, 5000));
  EXPECT_EQ(counter.FileCount(), 4u);
  release.set_value();
  EXPECT_TRUE(recounting.get());
  EXPECT_EQ(counter.FileCount(), 5u);
}

}  // namespace
