// The outcome of a call into the converter library, success or failure, as a
// value. Conversions return it rather than throw, so that a caller decides
// whether a failure is an error (then it throws the result itself) or a
// finding. A code above zero is a failure; zero or below is success, possibly
// with a warning.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <string>

class ICUResult : public DebuggableException {
public:
  ICUResult() noexcept = default;  // success, no call name
  // `callName` names the library function or step that gave the code.
  ICUResult(std::int32_t code, UTF8Ref callName);
  ICUResult(const ICUResult& other);
  ICUResult& operator=(const ICUResult& other);
  ~ICUResult() override = default;

  // Describe(), kept in the object so the text lives as long as it does.
  const char* what() const noexcept override;
  UTF8Ref GetMessage() const noexcept override;

  virtual bool IsSuccess() const noexcept;
  virtual std::int64_t Code() const noexcept;
  // The library's symbolic name of the code, "U_INVALID_CHAR_FOUND" say.
  virtual AutoUString<UTF8> ErrorName() const;
  // "UErrorCode={code} [{error name}]", then " in {call name}" when there is one;
  // the code is written as an unsigned 32-bit number.
  virtual AutoUString<UTF8> Describe() const;

  UTF8Ref CallName() const noexcept { return callName_.Ref(); }

protected:
  std::int32_t ICUCode() const noexcept { return code_; }

private:
  std::int32_t code_ = 0;
  AutoUString<UTF8> callName_;
  mutable std::string description_;
};

// Starts the converter library once at program start; a failure throws the
// ICUResult of "u_init".
void InitializeICU();
