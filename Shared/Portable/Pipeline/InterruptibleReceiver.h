// Stages that ask an Interruptor before every call they forward, so a stop
// surfaces as StopRequest out of the pushing call before the target sees the
// chunk. Bind the target and the interruptor before Start; neither is owned.
// InterruptibleReceiver drops both bindings at End, DataInterruptor keeps them.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

class Interruptor;

class DataInterruptor : public DataReceiver {
public:
  DataInterruptor() noexcept = default;
  DataInterruptor(DataReceiver& target, Interruptor& interruptor) noexcept
      : target_(&target), interruptor_(&interruptor) {}

  void SetTarget(DataReceiver* target) noexcept { target_ = target; }
  void SetInterruptor(Interruptor* interruptor) noexcept { interruptor_ = interruptor; }

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  DataReceiver* target_ = nullptr;
  Interruptor* interruptor_ = nullptr;
};

// Usable for one stream per binding: bind it again before the next Start.
class InterruptibleReceiver : public DataInterruptor {
public:
  using DataInterruptor::DataInterruptor;

  void End() override;
};
