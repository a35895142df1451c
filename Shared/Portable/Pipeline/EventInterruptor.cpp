#include "Shared/Portable/Pipeline/EventInterruptor.h"

#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Platform/Event.h"

void EventInterruptor::CheckInterrupt() {
  if (event_->Wait(0)) throw StopRequest();
}
