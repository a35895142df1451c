#include "Shared/Portable/Platform/ThreadInterruptor.h"

#include "Shared/Portable/Pipeline/PipelineExceptions.h"

void ThreadInterruptor::CheckInterrupt() {
  if (IsStopRequested()) throw StopRequest();
}

void ThreadInterruptor::RequestStop() noexcept { stopRequested_.store(true, std::memory_order_release); }

bool ThreadInterruptor::IsStopRequested() const noexcept { return stopRequested_.load(std::memory_order_acquire); }
