#include "Shared/Portable/Net/Transfer/ThrottleTrace.h"

#include "Shared/Portable/Net/Transfer/ThrottleRates.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdlib>

namespace {

constexpr std::int64_t WindowLength = 5'000'000;
constexpr std::int64_t LoggedPenalty = 1'000'000;

AutoUString<UTF8> Unsigned(std::uint64_t value) { return FormatUnsignedDecimalText(value); }
AutoUString<UTF8> Signed(std::int64_t value) { return FormatSignedDecimalText(value); }

std::uint64_t BytesPerSecond(double rate) noexcept { return BytesIn(rate, 1'000'000); }

// The Immediate part, then " +" and a positive Decaying part or " " and a
// negative one.
AutoUString<UTF8> FormatDebt(const TimeDebt& debt) {
  AutoUString<UTF8> text = Signed(debt.Immediate);
  if (debt.Decaying > 0) text.Append(" +");
  if (debt.Decaying < 0) text.Append(' ');
  if (debt.Decaying != 0) text.Append(Signed(debt.Decaying).Ref());
  return text;
}

}  // namespace

void ThrottleTrace::Emit(std::initializer_list<UTF8Ref> pieces) {
  for (UTF8Ref piece : pieces) sink_->Receive(piece.AsData());
}

void ThrottleTrace::Start() {
  if (sink_ == nullptr) return;
  sink_->Start();
  sink_->Receive(UTF8Ref("\n---Transfer started---\n").AsData());
  windowStart_ = 0;
  windowStartSent_ = 0;
  bandwidth_ = RateOf(1, 1'000'000);
  capacity_ = 0;
  latency_ = 0;
  sums_ = {};
  totalSent_ = 0;
  totalAcknowledged_ = 0;
}

void ThrottleTrace::Write(std::uint64_t before, std::uint64_t bytes, std::int64_t elapsed) {
  if (sink_ == nullptr) return;
  totalSent_ += bytes;
  if (elapsed < windowStart_ + WindowLength) return;
  WindowReport(before, elapsed);
  windowStart_ = elapsed;
  windowStartSent_ = before;
  sums_ = {};
}

void ThrottleTrace::Acknowledged(std::uint64_t count) noexcept { totalAcknowledged_ += count; }

void ThrottleTrace::Estimates(double bandwidth, std::uint64_t capacity, std::int64_t latency) noexcept {
  bandwidth_ = bandwidth;
  capacity_ = capacity;
  latency_ = latency;
}

void ThrottleTrace::Penalty(Kind kind, const TimeDebt& debt, std::uint64_t amount, std::int64_t late) {
  if (sink_ == nullptr) return;
  Sums& sums = sums_[static_cast<std::size_t>(kind)];
  sums.immediate += debt.Immediate;
  (debt.Decaying > 0 ? sums.positiveDecaying : sums.negativeDecaying) += debt.Decaying;
  if (std::llabs(debt.Immediate) < LoggedPenalty && std::llabs(debt.Decaying) < LoggedPenalty) return;

  const AutoUString<UTF8> penalty = FormatDebt(debt);
  const AutoUString<UTF8> count = Unsigned(amount);
  switch (kind) {
    case Kind::Sending:
      return Emit({"\t\t\t\t\tpenalty ", penalty.Ref(), " for ", count.Ref(), " sent", "\n"});
    case Kind::NotSending:
      return Emit({"\t\t\t\t\tpenalty ", penalty.Ref(), " for ", count.Ref(), " left unsent", "\n"});
    case Kind::Fullness:
      return Emit({"\t\t\t\t\tpenalty ", penalty.Ref(), " for ", count.Ref(), " still in transit", "\n"});
    case Kind::Lateness: {
      const AutoUString<UTF8> lateness = Signed(late);
      return Emit({"\t\t\t\t\tpenalty ", penalty.Ref(), " for ", count.Ref(), " late by ", lateness.Ref(), "\n"});
    }
    case Kind::Stalling:
      return Emit({"\t\t\t\t\tpenalty ", penalty.Ref(), " for stalling\n"});
  }
}

void ThrottleTrace::EmitSums(UTF8Ref label, const Sums& sums) {
  const AutoUString<UTF8> immediate = Signed(sums.immediate);
  Emit({label, immediate.Ref()});
  if (sums.positiveDecaying != 0 || sums.negativeDecaying != 0) {
    const AutoUString<UTF8> positive = Signed(sums.positiveDecaying);
    Emit({" +", positive.Ref()});
  }
  if (sums.negativeDecaying != 0) {
    const AutoUString<UTF8> negative = Signed(sums.negativeDecaying);
    Emit({" ", negative.Ref()});
  }
}

void ThrottleTrace::WindowReport(std::uint64_t before, std::int64_t elapsed) {
  const double outputRate = RateOf(before - windowStartSent_, elapsed - windowStart_);
  const std::uint64_t outstanding = totalSent_ - totalAcknowledged_;
  const AutoUString<UTF8> rate = Unsigned(BytesPerSecond(outputRate));
  const AutoUString<UTF8> percent = Unsigned(bandwidth_ > 0 ? BytesIn(outputRate * 100 / bandwidth_, 1) : 0);
  const AutoUString<UTF8> outstandingText = Unsigned(outstanding);
  const AutoUString<UTF8> outstandingTime = Signed(TimeFor(outstanding, bandwidth_));
  const AutoUString<UTF8> bandwidth = Unsigned(BytesPerSecond(bandwidth_));
  const AutoUString<UTF8> latency = Signed(latency_);
  const AutoUString<UTF8> capacity = Unsigned(capacity_);
  Emit({"\n\tOutput rate: ", rate.Ref(), " Bps (", percent.Ref(), "%)", "\n\tBytes outstanding: ", outstandingText.Ref(),
        " (", outstandingTime.Ref(), " microseconds)", "\n\tBandwidth estimate: ", bandwidth.Ref(), " Bps",
        "\n\tLatency estimate:   ", latency.Ref(), " microseconds", "\n\tCapacity estimate:  ", capacity.Ref(),
        " bytes"});
  EmitSums("\n\tPenalty for sending:     ", sums_[static_cast<std::size_t>(Kind::Sending)]);
  EmitSums("\n\t            not sending: ", sums_[static_cast<std::size_t>(Kind::NotSending)]);
  EmitSums("\n\t            fullness:    ", sums_[static_cast<std::size_t>(Kind::Fullness)]);
  EmitSums("\n\t            stalling:    ", sums_[static_cast<std::size_t>(Kind::Stalling)]);
  EmitSums("\n\t            lateness:    ", sums_[static_cast<std::size_t>(Kind::Lateness)]);
}

void ThrottleTrace::End() {
  if (sink_ == nullptr) return;
  const AutoUString<UTF8> megabytes = Unsigned(totalSent_ >> 20);
  Emit({"\n---Transfer ended.  ", megabytes.Ref(), " megabytes sent.---\n"});
  sink_->End();
}
