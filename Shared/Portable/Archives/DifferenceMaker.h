// Parses a difference stream (the form DifferenceWriter writes) into commands
// for a DifferenceReceiver. The stream may arrive in any pieces; literal data
// is passed on in the pieces it arrives in. What the target did before a
// failure stays done: a caller discards its output on IllFormedDifferenceData.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstdint>

class DifferenceReceiver;

// A command byte of an unknown kind or operand length, or a stream that ends
// inside an operand or inside literal data.
class IllFormedDifferenceData : public DebuggableException {};

class DifferenceMaker : public DataReceiver {
public:
  // The target is not owned; Start starts it and End ends it.
  explicit DifferenceMaker(DifferenceReceiver& target) noexcept : target_(&target) {}

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  void ActOnCommand();

  DifferenceReceiver* target_;
  std::uint8_t kind_ = 0;
  std::uint32_t operandBytesExpected_ = 0;
  std::uint32_t operand_ = 0;
  std::uint32_t operandShift_ = 0;
  std::uint32_t literalBytesExpected_ = 0;
};
