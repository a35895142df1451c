// A request cannot be answered normally: the status to answer with and why.
// Raised for malformed requests and by handlers behind an entry that catches
// it and answers with its status.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

class HTTPRequestError : public DebuggableException {
public:
  HTTPRequestError(std::int32_t statusCode, UTF8Ref message) : statusCode_(statusCode), message_(message) {}

  std::int32_t GetStatusCode() const noexcept { return statusCode_; }
  UTF8Ref GetMessage() const noexcept override { return message_.Ref(); }

private:
  std::int32_t statusCode_;
  AutoUString<UTF8> message_;
};
