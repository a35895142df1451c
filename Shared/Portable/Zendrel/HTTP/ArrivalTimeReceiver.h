// Told when the bytes of a download arrived at its client: each report covers
// `count` bytes following the first `before` bytes, stamped with the
// microseconds since the download started. Start and End bracket the reports.
#pragma once

#include <cstdint>

class ArrivalTimeReceiver {
public:
  virtual ~ArrivalTimeReceiver() = default;
  virtual void Start();
  virtual void Arrival(std::uint64_t before, std::uint64_t count, std::uint64_t stamp) = 0;
  virtual void End();
};
