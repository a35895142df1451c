// The failure of a directory operation: the client library's text for the
// result code, and the code. Codes are those of the directory protocol; the
// client library's own failures (negative in the library) are numbered
// 0x51..0x61 as in the classic C interface: 0x51 server down, 0x52 local
// error, 0x55 time-out, 0x56 unknown authentication, 0x57 filter error,
// 0x59 bad parameter, 0x5b connect error.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstdint>

namespace LDAPQRM {

class LDAPError : public ExceptionPL {
public:
  LDAPError(UTF8Ref message, std::uint32_t code) : ExceptionPL(message), code_(code) {}
  LDAPError(const LDAPError&) = default;

  std::uint32_t Code() const noexcept { return code_; }

private:
  std::uint32_t code_;
};

}  // namespace LDAPQRM

// A code as the client library returns it, in the numbering of LDAPError.
std::uint32_t LDAPResultCode(int libraryCode) noexcept;

// The error for a code the client library returned: its text and the code.
LDAPQRM::LDAPError LDAPErrorOfCode(int libraryCode);
// The same with words of our own after the library's text: "{text}: {detail}".
LDAPQRM::LDAPError LDAPErrorOfCode(int libraryCode, UTF8Ref detail);

// Raises LDAPErrorOfCode for any code but success (0).
void CheckLDAPResult(int libraryCode);
