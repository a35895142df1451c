// Passes a stream on and reports the fraction of an announced total that has
// gone through: 0 at Start, then after every chunk.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstdint>

class ProgressReceiver;

class ProgressMakingDataReceiver : public DataReceiver {
public:
  ProgressMakingDataReceiver(DataReceiver& target, ProgressReceiver& progress, std::uint64_t total) noexcept
      : target_(&target), progress_(&progress), total_(total) {}

  void SetTargets(DataReceiver& target, ProgressReceiver& progress, std::uint64_t total) noexcept;

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  DataReceiver* target_;
  ProgressReceiver* progress_;
  std::uint64_t total_;
  std::uint64_t sent_ = 0;
};
