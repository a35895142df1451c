// Collects a stream into a std::string the caller owns. Start empties the
// target; bind it (SetTarget) before Start.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <string>

class StringReceiver : public DataReceiver {
public:
  StringReceiver() noexcept = default;
  explicit StringReceiver(std::string& target) noexcept : target_(&target) {}

  void SetTarget(std::string* target) noexcept { target_ = target; }

  void Start() override { target_->clear(); }
  void Receive(ConstData range) override { target_->append(range.View()); }
  void End() override {}

private:
  std::string* target_ = nullptr;
};
