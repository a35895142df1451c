// Asked by long operations between steps. An implementation that wants the
// operation stopped raises StopRequest from CheckInterrupt, which the loops
// let pass up to the operation's owner; the check must never block.
#pragma once

class Interruptor {
public:
  virtual ~Interruptor();

  // Does nothing here: an operation without a stop condition always goes on.
  virtual void CheckInterrupt();
};
