// Discards every stream. It holds no state, so the one process-wide instance
// from GetIgnoreDataReceiver may be shared by all threads.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

class IgnoreDataReceiver : public DataReceiver {
public:
  void Start() override;
  void Receive(ConstData range) override;
  void End() override;
};

IgnoreDataReceiver& GetIgnoreDataReceiver() noexcept;
