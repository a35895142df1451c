// The roots of the system's exception classes. Every failure has a class of
// its own named after what failed: a class with nothing to say beyond its name
// derives from DebuggableException and its text is "class " and its name; a
// class with a free message derives from ExceptionPL; a failure that must not
// produce a crash dump also derives from NonDumpableException.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <exception>
#include <string>
#include <typeinfo>

namespace WindowsPlatform {
// Marks the system's own exceptions.
class ExceptionDebuggingInfo {};
}  // namespace WindowsPlatform

class DebuggableException : public std::exception, public WindowsPlatform::ExceptionDebuggingInfo {
public:
  ~DebuggableException() override = default;
  // The most-derived class name: "class Windows::Error".
  const char* what() const noexcept override;
  virtual UTF8Ref GetMessage() const noexcept;

protected:
  // The class name text of this object, stable for the life of the process.
  const std::string& ClassNameText() const noexcept;
};

// The class name text of a type: "class " and the name with its namespaces.
const std::string& ClassNameTextOf(const std::type_info& type) noexcept;

class NonDumpableException {
public:
  virtual ~NonDumpableException() = default;
};

class ExceptionPL : public DebuggableException {
public:
  explicit ExceptionPL(UTF8Ref message);
  explicit ExceptionPL(const char* message);  // null gives an empty message
  // The UTF-8 conversion of a zero-terminated UTF-16 text; null gives an empty
  // message. An unpaired surrogate becomes U+FFFD rather than raise in place of
  // the failure being reported.
  explicit ExceptionPL(const char16_t* message);
  ExceptionPL(const ExceptionPL& other);
  ExceptionPL& operator=(const ExceptionPL&) = delete;
  ~ExceptionPL() override = default;

  // Through GetMessage, so a subclass that overrides it changes what() too.
  const char* what() const noexcept override;
  // The message, or the class name text when the message is empty.
  UTF8Ref GetMessage() const noexcept override;

private:
  AutoUString<UTF8> message_;
  mutable std::string whatCache_;
};

class NonDumpableExceptionPL : public ExceptionPL, public NonDumpableException {
public:
  using ExceptionPL::ExceptionPL;
};

class NonDumpableDebuggableException : public DebuggableException, public NonDumpableException {};

// A size or count read from data or computed does not fit the type that must hold it.
class RequiredValueWouldOverflow : public DebuggableException {};
