// An Interruptor that stops an operation once an event is set: the owner of
// the work sets the event from another thread, and the next check raises
// StopRequest. The check only polls, it never waits. The event is not owned.
#pragma once

#include "Shared/Portable/Pipeline/Interruptor.h"

class Event;

class EventInterruptor : public Interruptor {
public:
  explicit EventInterruptor(Event& event) noexcept : event_(&event) {}

  void CheckInterrupt() override;

private:
  Event* event_;
};
