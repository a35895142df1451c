// Carries an exception caught on one thread to another, where it is thrown
// again. CaughtException::Capture copies the exception being handled with the
// registered copier of its class; an exception is thrown again as the class of
// the copier that took it, so a subclass without a copier comes back as its base.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <exception>
#include <memory>
#include <string_view>
#include <type_traits>

// A standard exception that was captured: its message is the captured what().
class CopiedStdException : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// Stands for a captured exception of a class that no copier takes.
class ExceptionCannotBeCopied : public DebuggableException {};

class CaughtException {
public:
  virtual ~CaughtException() = default;
  // Throws a copy of the held exception.
  [[noreturn]] virtual void Rethrow() const = 0;
  virtual const char* What() const noexcept = 0;
  virtual UTF8Ref GetMessage() const noexcept = 0;

  // Copies the exception being handled; call it only inside a handler. Tries
  // the copiers from the last registered to the first and takes the first
  // copy; ExceptionCannotBeCopied when none takes it.
  static std::unique_ptr<CaughtException> Capture();
};

// Holds a copy of an exception of class T and throws it again as a T.
template <class T>
class CaughtExceptionOfType : public CaughtException {
public:
  explicit CaughtExceptionOfType(const T& exception) : exception_(exception) {}

  [[noreturn]] void Rethrow() const override { throw T(exception_); }
  const char* What() const noexcept override { return exception_.what(); }
  UTF8Ref GetMessage() const noexcept override {
    if constexpr (std::is_base_of_v<DebuggableException, T>)
      return exception_.GetMessage();
    else
      return UTF8Ref(std::string_view(exception_.what()));
  }

private:
  T exception_;
};

// A standard exception keeps only its text; it comes back as CopiedStdException.
template <>
class CaughtExceptionOfType<std::exception> : public CaughtException {
public:
  explicit CaughtExceptionOfType(const std::exception& exception) : exception_(exception.what()) {}

  [[noreturn]] void Rethrow() const override { throw CopiedStdException(exception_); }
  const char* What() const noexcept override { return exception_.what(); }
  UTF8Ref GetMessage() const noexcept override { return exception_.GetMessage(); }

private:
  CopiedStdException exception_;
};

// Called inside a handler: throws the handled exception again and returns a
// copy of it when it is a T; an exception of another class passes out of it.
using ExceptionCopier = std::unique_ptr<CaughtException> (*)();

template <class T>
std::unique_ptr<CaughtException> CopyCaughtException() {
  try {
    throw;
  } catch (const T& exception) {
    return std::make_unique<CaughtExceptionOfType<T>>(exception);
  }
}

// Appends a copier to the process-wide list unless it is there already.
void RegisterExceptionCopier(ExceptionCopier copier);

// Registers, once per process, the copiers of the shared code: std::exception
// first (so that it is tried last), then Windows::Error,
// ExceptionCannotBeCopied and StopRequest. Capture calls it before its walk.
void RegisterSharedExceptionCopiers();

// Registers the copier of T behind the shared ones: code that captures
// exceptions of its own class calls it once before it captures.
template <class T>
void RegisterExceptionCopierFor() {
  RegisterSharedExceptionCopiers();
  RegisterExceptionCopier(&CopyCaughtException<T>);
}

// Registers T's copier during static initialisation, for classes that must be
// capturable from the start of the program: define one object of this type
// at namespace scope in a source that every thrower of T links.
template <class T>
struct ExceptionCopierRegistration {
  ExceptionCopierRegistration() { RegisterExceptionCopierFor<T>(); }
};

// The failure slot of a piece of work whose result is collected later,
// possibly on another thread: the owner tests Failed() and rethrows.
class CaughtExceptionHolder {
public:
  // Inside a handler: replaces the held exception by a copy of the one being
  // handled. Never throws; if copying fails the flag is set with nothing held.
  void CaptureCurrent() noexcept;
  void Clear() noexcept;

  bool Failed() const noexcept { return failed_; }
  // The held exception, or null.
  const CaughtException* Exception() const noexcept { return exception_.get(); }

private:
  bool failed_ = false;
  std::unique_ptr<CaughtException> exception_;
};
