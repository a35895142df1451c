// Receives a difference as the commands that turn an old file into a new one:
// new bytes to append (ReceiveData), old bytes to pass over (Skip) and old
// bytes to append (Copy). The old file is read strictly forward from its
// start; Skip and Copy both advance that one read position.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstdint>

class DifferenceReceiver {
public:
  virtual ~DifferenceReceiver() = default;

  virtual void Start() {}
  virtual void ReceiveData(ConstData range) = 0;
  virtual void Skip(std::uint32_t count) = 0;
  virtual void Copy(std::uint32_t count) = 0;
  virtual void End() {}
};
