// Writes arrival reports as the download back channel's byte stream: a format
// byte 0x00, then per report 8 bytes, the byte count and the stamp (its low 32
// bits) each as a 32-bit big-endian number. A report that does not continue
// exactly where the last one ended is dropped, so the counts always add up to
// the bytes received in order.
#pragma once

#include "Shared/Portable/Zendrel/HTTP/ArrivalTimeReceiver.h"

#include <cstdint>

class DataReceiver;

class ArrivalTimeWriter : public ArrivalTimeReceiver {
public:
  ArrivalTimeWriter() noexcept = default;
  explicit ArrivalTimeWriter(DataReceiver& target) noexcept : target_(&target) {}
  void SetTarget(DataReceiver& target) noexcept { target_ = &target; }

  void Start() override;
  void Arrival(std::uint64_t before, std::uint64_t count, std::uint64_t stamp) override;
  void End() override;

private:
  DataReceiver* target_ = nullptr;
  std::uint64_t recorded_ = 0;
};
