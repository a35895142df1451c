// Writes difference commands as the difference stream: per command one byte
// (kind in the high 4 bits: 1 literal, 2 skip, 4 copy; operand length 1 to 4
// in the low 4 bits) and a little-endian operand of the fewest bytes, a
// literal's bytes after it. Runs of copies and of skips merge into one
// command each; a skip is written only when a copy follows it.
#pragma once

#include "Shared/Portable/Archives/DifferenceReceiver.h"

#include <cstdint>

class DataReceiver;

class DifferenceWriter : public DifferenceReceiver {
public:
  // The output is not owned; Start starts it and End ends it.
  explicit DifferenceWriter(DataReceiver& output) noexcept : output_(&output) {}

  void Start() override;
  // A range longer than an operand can count goes out as several literals.
  void ReceiveData(ConstData range) override;
  void Skip(std::uint32_t count) override;
  void Copy(std::uint32_t count) override;
  void End() override;

private:
  void WriteCommand(std::uint8_t kind, std::uint32_t operand);
  void FlushCopy();
  void FlushSkip();

  DataReceiver* output_;
  std::uint32_t pendingCopy_ = 0;
  std::uint32_t pendingSkip_ = 0;
};
