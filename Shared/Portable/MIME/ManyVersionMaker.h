// Reads the text form of a ManyVersion as a DataReceiver: decimal counters
// separated by ",", blanks ignored, counters not given 0. The text may arrive
// in pieces of any size; End stores the vector into the target.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstddef>
#include <cstdint>

// A byte other than a digit, "," or a blank, a counter above 4294967295, or
// more than 128 counters. The target is left as it was.
class InvalidManyVersionText : public DebuggableException {};

class ManyVersionMaker : public DataReceiver {
public:
  ManyVersionMaker() noexcept = default;

  // Binds the vector that End fills and returns the receiver of the text.
  DataReceiver& SetTarget(ManyVersion& target) noexcept {
    target_ = &target;
    return *this;
  }

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  ManyVersion* target_ = nullptr;
  ManyVersion value_;
  std::size_t index_ = 0;
  std::uint64_t counter_ = 0;
};
