// The interface of a thread body and of a thread-exit clean-up: one call
// without arguments or result. CallableFunction wraps a function object and
// never lets an exception out of Run, so a thread running it always ends
// normally.
#pragma once

#include <functional>
#include <utility>

template <class Signature>
class Callable;

template <>
class Callable<void (*)()> {
public:
  virtual void Run() = 0;
  virtual ~Callable() = default;
};

class CallableFunction : public Callable<void (*)()> {
public:
  explicit CallableFunction(std::function<void()> function) : function_(std::move(function)) {}

  // Calls the function and swallows whatever it throws; an empty function
  // counts as one that throws.
  void Run() override;

private:
  std::function<void()> function_;
};
