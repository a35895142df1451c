// The outcome of a transcoding by the system's own UTF-16 functions: it carries
// the system error code (0 is success) in place of a converter library code,
// and is described with the system's text for that code.
#pragma once

#include "Shared/Portable/Charsets/CharacterSetResult.h"

#include <cstdint>

class WindowsCharacterSetResult : public CharacterSetResult {
public:
  WindowsCharacterSetResult(std::uint32_t windowsError, UTF8Ref callName, UTF8Ref invalidSequence = {});

  std::uint32_t WindowsError() const noexcept { return windowsError_; }

  bool IsSuccess() const noexcept override;
  std::int64_t Code() const noexcept override;  // the system error code
  AutoUString<UTF8> ErrorName() const override;  // the system's text for it
  // "WindowsCharacterSetResult: Error {code} ({system text})", then
  // " in {call name}" when there is one.
  AutoUString<UTF8> Describe() const override;

private:
  std::uint32_t windowsError_;
};
