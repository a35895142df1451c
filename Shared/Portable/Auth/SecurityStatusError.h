// A failed step of the security library (GSSAPI) as a Windows::Error: Code()
// is the major status, MinorStatus() the mechanism's own code, and the message
// carries the library's texts for both. CheckSecurityStatus is the one place
// that decides which statuses are failures.
#pragma once

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

class SecurityStatusError : public Windows::Error {
public:
  SecurityStatusError(std::uint32_t majorStatus, std::uint32_t minorStatus);
  SecurityStatusError(const SecurityStatusError& other);
  ~SecurityStatusError() override = default;

  std::uint32_t MinorStatus() const noexcept { return minorStatus_; }

  const char* what() const noexcept override;
  // "Security status 0x{major}: {major text}[; {minor text}]".
  UTF8Ref GetMessage() const noexcept override;

private:
  std::uint32_t minorStatus_;
  AutoUString<UTF8> message_;  // ends with a zero unit so that what() can hand it out
};

// Raises SecurityStatusError when the major status reports a calling or
// routine error; informational bits alone (a handshake that must continue)
// pass.
void CheckSecurityStatus(std::uint32_t majorStatus, std::uint32_t minorStatus);
