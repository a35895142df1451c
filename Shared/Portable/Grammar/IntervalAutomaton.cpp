#include "Shared/Portable/Grammar/IntervalAutomaton.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include <new>

namespace {

constexpr double kSecondsPerDay = 86400;
constexpr std::size_t kCapacity = 4;

}  // namespace

IntervalAutomaton::IntervalAutomaton() : stack_(sizeof(double), kCapacity) {}

void IntervalAutomaton::Reset() { stack_.Clear(); }

void IntervalAutomaton::Push(double value) { ::new (stack_.Push(sizeof(double))) double(value); }

void IntervalAutomaton::DaysToSeconds() { Top() *= kSecondsPerDay; }

void IntervalAutomaton::ClockToSeconds() {
  const double seconds = Pop();
  const double minutes = Pop();
  double& hours = Top();
  hours = (hours * 60 + minutes) * 60 + seconds;
}

void IntervalAutomaton::Add() {
  const double addend = Pop();
  Top() += addend;
}

void IntervalAutomaton::Negate() { Top() = -Top(); }

double IntervalAutomaton::Result() const { return Top(); }

double IntervalAutomaton::Pop() {
  const double value = Top();
  stack_.Pop(1);
  return value;
}

double& IntervalAutomaton::Top() const {
  // The grammar pushes every operand before the action that uses it; an
  // empty stack here is a fault of the grammar, not of the text.
  ORV_REQUIRE(stack_.Count() != 0);
  return *std::launder(static_cast<double*>(stack_.Top()));
}
