// Runs a function once on a thread of its own and keeps what it returned
// until the object goes: the root server registers its service principal
// name this way in the background, and the registration is undone when the
// kept result is released at shutdown. Destruction waits for the thread.
#pragma once

#include "Shared/Portable/Auth/PrincipalNameRegistration.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

template <class Result, class Argument>
class FunctionInvocation {
public:
  explicit FunctionInvocation(std::function<Result(const Argument&)> function) : function_(std::move(function)) {}
  FunctionInvocation(const FunctionInvocation&) = delete;
  FunctionInvocation& operator=(const FunctionInvocation&) = delete;
  ~FunctionInvocation() {
    Wait();
    result_.reset();
  }

  // A thread an earlier call started is waited for first, so that one result
  // at most is being made at a time. What the function throws leaves no
  // result; a function that must report a failure does so itself.
  void Start(Argument argument) {
    Wait();
    result_.reset();
    argument_ = std::move(argument);
    thread_ = std::thread([this] {
      try {
        result_ = std::make_unique<Result>(function_(argument_));
      } catch (...) {
      }
    });
  }

  // Waits for the thread; then the result may be read (null when none).
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }
  const Result* ResultAfterWait() const noexcept { return result_.get(); }

private:
  std::function<Result(const Argument&)> function_;
  Argument argument_{};
  std::unique_ptr<Result> result_;
  std::thread thread_;
};

// The root server's background registration of its principal name, made
// with RegisterPrincipalName and the service class "calyth", undone when the
// invocation goes.
using PrincipalNameInvocation = FunctionInvocation<PrincipalNameRegistration, AutoUString<UTF8>>;
