// The failures of a certificate-chain verification, one class per verification
// error code of the library: X509VerifyError<10> for an expired certificate and
// so on. Every one is an X509VerifyGenericError, which carries the code; a
// code without a class of its own raises X509VerifyGenericError itself.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

class X509VerifyGenericError : public DebuggableException {
public:
  explicit X509VerifyGenericError(int code) noexcept : code_(code) {}

  // The library's verification error code (X509_V_ERR_...).
  int Code() const noexcept { return code_; }

private:
  int code_;
};

// Instantiated for the codes 2 to 32 and 50 only (see ThrowX509VerifyError).
template <int VerifyCode>
class X509VerifyError : public X509VerifyGenericError {
public:
  X509VerifyError() noexcept : X509VerifyGenericError(VerifyCode) {}
};

// Throws the class of the code: X509VerifyError<code> for 2 to 32 and 50,
// X509VerifyGenericError with the code for any other.
[[noreturn]] void ThrowX509VerifyError(int code);
