#include "Shared/Portable/Tasks/RetrySchedule.h"

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Zendrel/OpenSSL/RandomNumbers.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The fraction in [0, 1) that scales a random draw; the C library's
// generator serves only when the cryptographic one fails.
double RandomFraction() {
  try {
    return RandomUInt32() / 4294967296.0;
  } catch (const DebuggableException&) {
    std::srand(static_cast<unsigned>(GetCurrentUniversalTime() % 32767));
    return std::rand() / (RAND_MAX + 1.0);
  }
}

}  // namespace

std::int64_t RandomBelow(std::int64_t n) {
  if (n <= 0) return 0;
  return std::min(static_cast<std::int64_t>(RandomFraction() * static_cast<double>(n)), n - 1);
}

RetrySchedule::RetrySchedule(std::int64_t minimum, std::int64_t maximum, std::int64_t interval,
                             std::int64_t lastAttempt, std::int64_t lastSuccess)
    : minimum_(minimum),
      maximum_(maximum),
      interval_(interval),
      lastAttempt_(lastAttempt),
      lastSuccess_(lastSuccess),
      due_(Failing() ? lastAttempt + FirstBackOff() : NextRegularTime()) {}

std::int64_t RetrySchedule::FirstBackOff() const {
  return minimum_ + RandomBelow(std::min(maximum_ - minimum_, minimum_ / 2));
}

std::int64_t RetrySchedule::NextRegularTime() const { return lastSuccess_ + interval_ - RandomBelow(interval_ / 16); }

void RetrySchedule::CatchUp(std::int64_t now) {
  if (due_ < now) due_ = now + RandomBelow(minimum_);
}

void RetrySchedule::OnFailure(std::int64_t now) {
  if (now < lastAttempt_) return;
  std::int64_t wait = 0;
  if (Failing()) {
    const std::int64_t gap = now - lastAttempt_;
    std::int64_t low = gap + gap / 4;
    std::int64_t high = low + gap / 2;
    if (low < minimum_) {
      low = minimum_;
      if (high < minimum_) high = minimum_;
    }
    wait = maximum_ < low ? maximum_ : low + RandomBelow(std::min(maximum_, high) - low);
  } else {
    wait = FirstBackOff();
  }
  lastAttempt_ = now;
  due_ = now + wait;
}

void RetrySchedule::OnSuccess(std::int64_t now) {
  if (now > lastSuccess_) lastSuccess_ = now;
  if (now < lastAttempt_) return;
  lastAttempt_ = now;
  due_ = NextRegularTime();
}
