// The meaning of an interval text, computed as the interval parser reduces:
// numbers are pushed as seconds or parts of a clock, and the grammar's
// actions fold them into one count of seconds. The stack holds four values; a
// fifth raises StackFull.
#pragma once

#include "Shared/Portable/Ascii/ValueStack.h"
#include "Shared/Portable/Grammar/ProductionTrie.h"

// The operations the interval grammar calls.
class IntervalRPNSemantics : public RPNSemantics {
public:
  virtual void Push(double value) = 0;
  // The top, a count of days, becomes seconds.
  virtual void DaysToSeconds() = 0;
  // Pops seconds (top) and minutes; the hours below become the clock's seconds.
  virtual void ClockToSeconds() = 0;
  // Pops the top and adds it to the value below.
  virtual void Add() = 0;
  virtual void Negate() = 0;
};

class IntervalAutomaton : public IntervalRPNSemantics {
public:
  IntervalAutomaton();

  void Reset() override;
  void Push(double value) override;
  void DaysToSeconds() override;
  void ClockToSeconds() override;
  void Add() override;
  void Negate() override;

  // The value on top of the stack, in seconds: after a complete parse, the
  // whole interval. An empty stack is a RequirementFailure.
  double Result() const;

private:
  double Pop();
  double& Top() const;

  ValueStack stack_;
};
