#include "Shared/Portable/Net/Transfer/DynamicThrottlePolicy.h"

#include "Shared/Portable/Net/Transfer/ArrivalTimeMaker.h"
#include "Shared/Portable/Net/Transfer/ThrottleRates.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::int64_t fakeNow = 0;
std::int64_t FakeClock() noexcept { return fakeNow; }

constexpr std::int64_t StartTime = 1000;

class DynamicThrottlePolicyTest : public ::testing::Test {
protected:
  void SetUp() override {
    fakeNow = StartTime;
    static_cast<TimeDebtPolicy&>(policy).Start();
    static_cast<ArrivalTimeReceiver&>(policy).Start();
  }

  TimeDebt WriteAt(std::int64_t elapsed, std::uint64_t sent, std::uint64_t offered) {
    fakeNow = StartTime + elapsed;
    return policy.Penalty(fakeNow, sent, offered);
  }
  void ArriveAt(std::int64_t elapsed, std::uint64_t before, std::uint64_t count, std::uint64_t stamp) {
    fakeNow = StartTime + elapsed;
    policy.Arrival(before, count, stamp);
  }

  // Two writes of 256 bytes whose first 128 bytes are reported: the first
  // gives a bandwidth of 1 byte/µs (128 bytes in 128 µs once the delays are
  // taken off), the second arrives `excess` µs later than the first did.
  // Returns the elapsed time of the last report.
  std::int64_t TwoReportedWrites(std::int64_t excess) {
    WriteAt(1000, 256, 256);
    ArriveAt(1128, 0, 128, 1100);
    WriteAt(2000, 256, 256);
    const std::int64_t stamp = 2000 + 100 + excess;
    ArriveAt(stamp + 156, 256, 128, static_cast<std::uint64_t>(stamp));
    return stamp + 156;
  }

  DynamicThrottlePolicy policy{FakeClock};
};

TEST_F(DynamicThrottlePolicyTest, BeforeAnyReportWritesArePricedAtTheMaximumRate) {
  policy.SetMaxRate(RateOf(102'400, 1'000'000));
  EXPECT_EQ(WriteAt(10, 2048, 2048), (TimeDebt{20'000, 0}));
  EXPECT_EQ(WriteAt(20, 4096, 4096), (TimeDebt{40'000, 0}));
  EXPECT_EQ(policy.Acknowledged(), 0u);

  // A short write below half of its offer is charged as a full path.
  const double rate = RateOf(102'400, 1'000'000);
  const TimeDebt expected{TimeFor(500, rate) + TimeFor(4096, rate),
                          TimeFor(3596, rate) + 100 * TimeFor(4096, rate)};
  EXPECT_EQ(WriteAt(30, 500, 4096), expected);
}

TEST_F(DynamicThrottlePolicyTest, RatesAndSharesAreClamped) {
  policy.SetMaxRate(0);
  EXPECT_DOUBLE_EQ(policy.MaxRate(), RateOf(1024, 1'000'000) / 10);
  struct Case {
    double asked;
    double kept;
  };
  for (const Case& c : {Case{2.5, 1.0}, Case{0.0001, 0.001}, Case{0.25, 0.25}, Case{-1, 0.001}}) {
    policy.SetBandwidthShare(c.asked);
    EXPECT_DOUBLE_EQ(policy.Share(), c.kept) << c.asked;
  }
}

TEST_F(DynamicThrottlePolicyTest, ReportsMeasureTheBandwidthAndTheCapacity) {
  EXPECT_DOUBLE_EQ(policy.BandwidthEstimate(), RateOf(1024, 1'000'000));
  TwoReportedWrites(512);
  EXPECT_DOUBLE_EQ(policy.BandwidthEstimate(), 1.0);
  // A 128 µs round trip holds 128 bytes at that rate, below the least segment.
  EXPECT_EQ(policy.CapacityEstimate(), 552u);
  EXPECT_EQ(policy.Acknowledged(), 384u);
}

TEST_F(DynamicThrottlePolicyTest, LateArrivalsAreChargedAsDecayingDebtWithTheNextWrite) {
  struct Case {
    std::int64_t excess;
    double share;
    std::int64_t decaying;
  };
  for (const Case& c : {Case{512, 1.0, 6272}, Case{100'000, 1.0, 12'800}, Case{512, 0.5, 25'088}, Case{64, 1.0, 0}}) {
    SCOPED_TRACE(c.excess);
    SetUp();
    policy.SetBandwidthShare(c.share);
    const std::int64_t t = TwoReportedWrites(c.excess) + 100;
    // Charged once a report falls in a later write.
    EXPECT_EQ(WriteAt(t, 0, 0), (TimeDebt{0, 0}));
    WriteAt(t + 100, 256, 256);
    ArriveAt(t + 200, 512, 1, static_cast<std::uint64_t>(t + 150));
    EXPECT_EQ(WriteAt(t + 300, 0, 0), (TimeDebt{0, c.decaying}));
  }
}

TEST_F(DynamicThrottlePolicyTest, BytesInTransitBeyondTheCapacityAreCharged) {
  TwoReportedWrites(0);
  // In transit before this write: 128 bytes, within 128 + 552.
  EXPECT_EQ(WriteAt(2500, 10'000, 10'000), (TimeDebt{10'000, 0}));
  // Now 10,128 bytes are in transit: half of the time of the excess twice.
  const std::int64_t half = (10'128 - 680) / 2;
  EXPECT_EQ(WriteAt(2600, 1000, 1000), (TimeDebt{1000 + half, half}));
}

TEST_F(DynamicThrottlePolicyTest, ReportsBeyondWhatWasSentLeaveNothingInTransit) {
  TwoReportedWrites(0);
  ArriveAt(2500, 10'000, 5000, 2400);
  EXPECT_EQ(policy.Acknowledged(), 15'000u);
  EXPECT_EQ(WriteAt(2600, 100, 100), (TimeDebt{100, 0}));
}

TEST_F(DynamicThrottlePolicyTest, WithoutReportsNothingButSendingIsCharged) {
  // No back channel: the latency is unknown (an hour), so no stall is charged.
  policy.SetMaxRate(1.0);
  for (std::int64_t t : {10LL, 1'000'000LL, 3'600'000'000LL, 20'000'000'000LL, 30'000'000'000LL}) EXPECT_EQ(WriteAt(t, 100, 100), (TimeDebt{100, 0}));
}

// A prepared response limited to 102,400 bytes per second whose writes go
// out on schedule: 20,000 µs per 2 KiB block, the block doubling after 20
// writes until the wait passes the 50,000 µs minimum.
TEST(ArrivalTimeMakerTest, AStaticRateIsKeptWhileTheBlockGrows) {
  fakeNow = 5000;
  ArrivalTimeMaker maker(FakeClock);
  TimeDebtDataThrottle& throttle = maker.Throttle();
  throttle.SetDecayEnabled(false);
  maker.Policy().SetMaxRate(RateOf(102'400, 1'000'000));
  throttle.Start();
  maker.Start();

  struct Step {
    std::uint64_t block;
    std::int64_t wait;
  };
  for (const Step& step : {Step{2048, 20'000}, Step{4096, 40'000}, Step{8192, 80'000}, Step{8192, 80'000}}) {
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(throttle.Allowance(), step.block);
      fakeNow = throttle.NextSendTime();
      throttle.Account(fakeNow, step.block, step.block);
      if (i < 19) {
        ASSERT_EQ(throttle.NextSendTime() - fakeNow, step.wait);
      }
    }
  }
}

TEST(ArrivalTimeMakerTest, ReportsOnTheBackChannelAcknowledgeBytes) {
  fakeNow = 5000;
  ArrivalTimeMaker maker(FakeClock);
  maker.Throttle().Start();
  maker.Start();
  fakeNow += 10;
  maker.Throttle().Account(fakeNow, 2048, 2048);
  // Format 0, then 1024 bytes at 16 µs and 512 bytes at 32 µs.
  const std::string stream("\0" "\0\0\x04\0" "\0\0\0\x10" "\0\0\x02\0" "\0\0\0\x20", 17);
  maker.Receive(ConstData(stream.data(), 3));
  maker.Receive(ConstData(stream.data() + 3, 14));
  EXPECT_EQ(maker.Policy().Acknowledged(), 1536u);
  maker.End();
}

}  // namespace

namespace {

TEST(ThrottleTraceTest, TracesLargePenaltiesWindowsAndTheTotal) {
  std::string text;
  StringReceiver sink(text);
  fakeNow = 1000;
  DynamicThrottlePolicy policy(FakeClock, &sink);
  policy.SetMaxRate(RateOf(1024, 1'000'000));
  static_cast<TimeDebtPolicy&>(policy).Start();
  static_cast<ArrivalTimeReceiver&>(policy).Start();
  policy.Penalty(fakeNow + 1'000'000, 2048, 2048);
  policy.Penalty(fakeNow + 2'000'000, 100, 100);
  policy.Penalty(fakeNow + 6'000'000, 2 * 1024 * 1024, 2 * 1024 * 1024);
  static_cast<TimeDebtPolicy&>(policy).End();

  // The window report at 6 s: 2148 bytes in 6 s against the starting estimate
  // of 1 KiB/s; outstanding counts the write that closed the window.
  EXPECT_TRUE(text.starts_with("\n---Transfer started---\n\t\t\t\t\tpenalty 2000000 for 2048 sent\n")) << text;
  EXPECT_NE(text.find("\n\tOutput rate: 358 Bps (34%)\n\tBytes outstanding: 2099300 (2050097656 microseconds)\n"
                      "\tBandwidth estimate: 1024 Bps\n\tLatency estimate:   3600000000 microseconds\n"
                      "\tCapacity estimate:  1073741824 bytes\n\tPenalty for sending:     2097656\n"
                      "\t            not sending: 0\n\t            fullness:    0\n"
                      "\t            stalling:    0\n\t            lateness:    0"),
            std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with("\t\t\t\t\tpenalty 2048000000 for 2097152 sent\n\n---Transfer ended.  2 megabytes sent.---\n"))
      << text;
}

}  // namespace
