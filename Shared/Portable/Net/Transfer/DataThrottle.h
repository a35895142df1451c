// Paces one outgoing byte stream without sending anything itself: the owner
// writes no earlier than NextSendTime, offers at most Allowance bytes, and
// reports with Account what the socket took. Times are monotonic microseconds.
#pragma once

#include <cstdint>

class DataThrottle {
public:
  virtual ~DataThrottle() = default;
  virtual void Start() {}
  virtual std::int64_t NextSendTime() = 0;
  virtual std::uint64_t Allowance() = 0;
  virtual void Account(std::int64_t now, std::uint64_t sent, std::uint64_t offered) {
    (void)now;
    (void)sent;
    (void)offered;
  }
  virtual void End() {}
};
