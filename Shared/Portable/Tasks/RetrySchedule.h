// When a periodic task runs next: at a jittered regular interval after a
// success, after a randomized back-off growing 1.25 to 1.75 times with each
// further failure, never sooner than the minimum nor later than the maximum,
// so many servers never retry in step. Times and durations are microseconds
// on the GetCurrentUniversalTime clock. Used by one task's thread only.
#pragma once

#include <cstdint>

class RetrySchedule {
public:
  RetrySchedule(std::int64_t minimum, std::int64_t maximum, std::int64_t interval, std::int64_t lastAttempt,
                std::int64_t lastSuccess);

  // Spreads an overdue time: when the due time has passed, the task is due
  // within the minimum from now.
  void CatchUp(std::int64_t now);
  // An attempt at `now` failed / succeeded; a time before the last attempt
  // changes nothing (but a success still counts as the last success).
  void OnFailure(std::int64_t now);
  void OnSuccess(std::int64_t now);

  std::int64_t DueTime() const noexcept { return due_; }
  std::int64_t LastAttempt() const noexcept { return lastAttempt_; }
  std::int64_t LastSuccess() const noexcept { return lastSuccess_; }
  // The last attempt failed.
  bool Failing() const noexcept { return lastSuccess_ < lastAttempt_; }

private:
  // The back-off after a first failure: the minimum plus up to half of it,
  // capped by the maximum.
  std::int64_t FirstBackOff() const;
  std::int64_t NextRegularTime() const;

  std::int64_t minimum_;
  std::int64_t maximum_;
  std::int64_t interval_;
  std::int64_t lastAttempt_;
  std::int64_t lastSuccess_;
  std::int64_t due_;
};

// A value in [0, n), 0 when n is not positive, from the cryptographic
// generator; when that cannot serve, from the C library's generator.
std::int64_t RandomBelow(std::int64_t n);
