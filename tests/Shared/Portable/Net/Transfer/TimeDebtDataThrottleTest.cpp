#include "Shared/Portable/Net/Transfer/TimeDebtDataThrottle.h"

#include "Shared/Portable/Net/Transfer/TimeDebtPolicy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

std::int64_t fakeNow = 0;
std::int64_t FakeClock() noexcept { return fakeNow; }

// Charges a fixed debt for every write.
class FixedPolicy : public TimeDebtPolicy {
public:
  explicit FixedPolicy(TimeDebt debt) : debt_(debt) {}
  TimeDebt Penalty(std::int64_t, std::uint64_t, std::uint64_t) override { return debt_; }
  TimeDebt debt_;
};

constexpr std::int64_t HalfLife = 15'000'000;

class TimeDebtDataThrottleTest : public ::testing::Test {
protected:
  void SetUp() override { fakeNow = 1'000'000; }

  TimeDebtDataThrottle MakeThrottle(TimeDebtPolicy& policy, TimeDebtDataThrottle::BlockRange blocks = {2048, 1'048'576}) {
    TimeDebtDataThrottle throttle(10.0, HalfLife, blocks, {50'000, 10'000'000}, FakeClock);
    throttle.SetPolicy(policy);
    throttle.Start();
    return throttle;
  }

  // A write at the throttle's next send time that the socket takes in full.
  static void FullWriteOnTime(TimeDebtDataThrottle& throttle) {
    fakeNow = throttle.NextSendTime();
    throttle.Account(fakeNow, throttle.Allowance(), throttle.Allowance());
  }
};

TEST_F(TimeDebtDataThrottleTest, TheBasePolicySpacesWritesByItsFlatDebtEvenAfterALateWrite) {
  TimeDebtPolicy policy;
  for (bool decay : {false, true}) {
    SCOPED_TRACE(decay);
    TimeDebtDataThrottle throttle = MakeThrottle(policy);
    throttle.SetDecayEnabled(decay);
    EXPECT_EQ(throttle.NextSendTime(), fakeNow);
    EXPECT_EQ(throttle.Allowance(), 2048u);
    for (int i = 0; i < 3; ++i) {
      const std::int64_t before = throttle.NextSendTime();
      FullWriteOnTime(throttle);
      EXPECT_EQ(throttle.NextSendTime(), before + 20'000);
    }
    // Late by a second: the lateness is not credited to the next write.
    fakeNow = throttle.NextSendTime() + 1'000'000;
    throttle.Account(fakeNow, 2048, 2048);
    EXPECT_EQ(throttle.NextSendTime(), fakeNow + 20'000);
    EXPECT_EQ(throttle.DecayingDebt(), 0);
  }
}

TEST_F(TimeDebtDataThrottleTest, ThePartOfAWindowThatTheSocketRefusedWaitsAtLeastTheMinimumWait) {
  TimeDebtPolicy policy;
  TimeDebtDataThrottle throttle = MakeThrottle(policy);
  throttle.Account(fakeNow, 500, 2048);
  EXPECT_EQ(throttle.Allowance(), 1548u);
  EXPECT_EQ(throttle.NextSendTime(), fakeNow + 50'000);
  // The rest of the window taken: back to a whole block.
  fakeNow = throttle.NextSendTime();
  throttle.Account(fakeNow, 1548, 1548);
  EXPECT_EQ(throttle.Allowance(), 2048u);
}

TEST_F(TimeDebtDataThrottleTest, FastFullWritesDoubleTheBlockUpToTheCeiling) {
  TimeDebtPolicy policy;  // 20,000 µs a write: under the 50,000 µs minimum wait
  TimeDebtDataThrottle throttle = MakeThrottle(policy, {2048, 4096});
  for (int i = 0; i < 19; ++i) FullWriteOnTime(throttle);
  EXPECT_EQ(throttle.Block(), 2048u);
  FullWriteOnTime(throttle);
  EXPECT_EQ(throttle.Block(), 4096u);
  EXPECT_EQ(throttle.Allowance(), 4096u);
  for (int i = 0; i < 40; ++i) FullWriteOnTime(throttle);
  EXPECT_EQ(throttle.Block(), 4096u);
}

TEST_F(TimeDebtDataThrottleTest, SlowWritesDoNotGrowTheBlock) {
  FixedPolicy policy({60'000, 0});
  TimeDebtDataThrottle throttle = MakeThrottle(policy);
  for (int i = 0; i < 40; ++i) FullWriteOnTime(throttle);
  EXPECT_EQ(throttle.Block(), 2048u);
}

TEST_F(TimeDebtDataThrottleTest, RepeatedShortWritesHalveTheBlockAndLowerTheCeilingForGood) {
  TimeDebtPolicy policy;
  TimeDebtDataThrottle throttle = MakeThrottle(policy, {1024, 8192});
  for (int i = 0; i < 20; ++i) FullWriteOnTime(throttle);
  ASSERT_EQ(throttle.Block(), 2048u);

  // Each short write of 1500 bytes is the largest yet; the rest of the window
  // then goes in full.
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(throttle.Allowance(), throttle.Block());
    fakeNow = throttle.NextSendTime();
    throttle.Account(fakeNow, 1500, throttle.Allowance());
    if (i == 19) break;
    fakeNow = throttle.NextSendTime();
    throttle.Account(fakeNow, throttle.Allowance(), throttle.Allowance());
  }
  EXPECT_EQ(throttle.Block(), 1024u);
  EXPECT_EQ(throttle.BlockCeiling(), 1024u);
  fakeNow = throttle.NextSendTime();
  throttle.Account(fakeNow, throttle.Allowance(), throttle.Allowance());
  for (int i = 0; i < 40; ++i) FullWriteOnTime(throttle);
  EXPECT_EQ(throttle.Block(), 1024u);
}

TEST_F(TimeDebtDataThrottleTest, ShortWritesAtTheMinimumBlockOnlyFixTheCeiling) {
  TimeDebtPolicy policy;
  TimeDebtDataThrottle throttle = MakeThrottle(policy);
  for (int i = 0; i < 20; ++i) {
    fakeNow = throttle.NextSendTime();
    throttle.Account(fakeNow, 1500, throttle.Allowance());
    fakeNow = throttle.NextSendTime();
    throttle.Account(fakeNow, throttle.Allowance(), throttle.Allowance());
  }
  EXPECT_EQ(throttle.Block(), 2048u);
  EXPECT_EQ(throttle.BlockCeiling(), 2048u);
  for (int i = 0; i < 40; ++i) FullWriteOnTime(throttle);
  EXPECT_EQ(throttle.Block(), 2048u);
}

TEST_F(TimeDebtDataThrottleTest, DebtsStayWithinTheirCaps) {
  EXPECT_EQ(TimeDebtDataThrottle(10.0, HalfLife, {2048, 1'048'576}, {50'000, 10'000'000}).DecayingCap(), 19'476'383u);

  FixedPolicy policy({20'000'000, 1'000'000'000});
  TimeDebtDataThrottle throttle = MakeThrottle(policy);
  throttle.SetDecayEnabled(false);
  throttle.Account(fakeNow, 2048, 2048);
  EXPECT_EQ(throttle.ImmediateDebt(), 10'000'000);
  EXPECT_EQ(throttle.DecayingDebt(), 19'476'383);
  EXPECT_EQ(throttle.NextSendTime(), fakeNow + 10'000'000);

  // A write an hour late: the overshoot pays the decaying debt, never below 0.
  policy.debt_ = {0, 0};
  fakeNow += 3'600'000'000;
  throttle.Account(fakeNow, 2048, 2048);
  EXPECT_EQ(throttle.ImmediateDebt(), 0);
  EXPECT_EQ(throttle.DecayingDebt(), 0);
}

TEST_F(TimeDebtDataThrottleTest, WithDecayTheWaitSolvesTheDecayEquation) {
  FixedPolicy policy({200'000, 5'000'000});
  TimeDebtDataThrottle throttle = MakeThrottle(policy);
  throttle.Account(fakeNow, 2048, 2048);
  const double a = 200'000;
  const double d = 5'000'000;
  const double t = static_cast<double>(throttle.NextSendTime() - fakeNow);
  EXPECT_GT(t, a);
  EXPECT_LT(t, a + d);
  EXPECT_NEAR(t, a + d * (1 - std::exp2(-t / HalfLife)), 50);

  // Without decay only the immediate debt counts.
  throttle.SetDecayEnabled(false);
  policy.debt_ = {0, 0};
  fakeNow = throttle.NextSendTime();
  throttle.Account(fakeNow, 2048, 2048);
  EXPECT_EQ(throttle.NextSendTime(), fakeNow);
}

TEST_F(TimeDebtDataThrottleTest, TheMinimumRateBoundsTheWaitOfAFullWrite) {
  struct Case {
    double minimumRate;
    std::int64_t expectedWait;
  };
  for (const Case& c : {Case{1.0, 100'000}, Case{0.0, 10'000'000}}) {
    SCOPED_TRACE(c.minimumRate);
    FixedPolicy policy({10'000'000, 0});
    TimeDebtDataThrottle throttle = MakeThrottle(policy, {100'000, 100'000});
    throttle.SetDecayEnabled(false);
    throttle.SetMinimumRate(c.minimumRate);
    throttle.Account(fakeNow, 100'000, 100'000);
    EXPECT_EQ(throttle.NextSendTime() - fakeNow, c.expectedWait);
  }
}

}  // namespace
