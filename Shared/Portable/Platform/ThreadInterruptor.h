// An Interruptor whose stop flag another thread sets. A long operation that
// polls it ends by letting StopRequest pass up; once set, the flag stays set
// for the life of the object.
#pragma once

#include "Shared/Portable/Pipeline/Interruptor.h"

#include <atomic>

class ThreadInterruptor : public Interruptor {
public:
  // Raises StopRequest once RequestStop has been called.
  void CheckInterrupt() override;

  // May be called from any thread, any number of times.
  void RequestStop() noexcept;
  bool IsStopRequested() const noexcept;

private:
  std::atomic<bool> stopRequested_{false};
};
