// Passes the bytes of a stream to a receiver without starting or ending it,
// so several streams can be appended to one receiver that its owner starts
// and ends. The target is not owned; set it before the first Receive.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

class DataAppender : public DataReceiver {
public:
  DataAppender() noexcept = default;
  explicit DataAppender(DataReceiver& target) noexcept : target_(&target) {}

  void SetTarget(DataReceiver& target) noexcept { target_ = &target; }

  void Start() override {}
  void Receive(ConstData range) override { target_->Receive(range); }
  void End() override {}

private:
  DataReceiver* target_ = nullptr;
};
