// Reads the back channel of a download, the stream that ArrivalTimeWriter
// writes on the client side, into arrival reports: a format byte (0: reports
// follow; anything else: the rest of the stream is ignored), then 8-byte
// records of a 32-bit big-endian byte count and a 32-bit big-endian arrival
// stamp in microseconds. Stamps wrap; each wrap adds 2^32 to the stamps after
// it. Records may be split anywhere between chunks.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <array>
#include <cstddef>
#include <cstdint>

class ArrivalTimeReceiver;

class ArrivalTimeParser : public DataReceiver {
public:
  // The target is not owned.
  explicit ArrivalTimeParser(ArrivalTimeReceiver& target) noexcept : target_(target) {}

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  void Record(const std::uint8_t* record);

  ArrivalTimeReceiver& target_;
  std::uint64_t total_ = 0;
  std::uint32_t lastStamp_ = 0;
  std::uint32_t wraps_ = 0;
  std::array<std::uint8_t, 8> partial_{};
  std::size_t partialLength_ = 0;
  bool formatRead_ = false;
  std::uint8_t format_ = 0;
};
