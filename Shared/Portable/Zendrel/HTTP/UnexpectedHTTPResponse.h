// The failure of a request whose answer had a status its caller cannot use,
// and the response receiver that raises it for every status other than 200
// (as soon as the status arrives, before any body is read).
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Net/HTTPResponseReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

// "Unexpected HTTP response: {statusCode} {reasonPhrase}".
class UnexpectedHTTPResponse : public ExceptionPL {
public:
  UnexpectedHTTPResponse(std::int32_t statusCode, UTF8Ref reasonPhrase);

  std::int32_t GetStatusCode() const noexcept { return statusCode_; }
  UTF8Ref GetReasonPhrase() const noexcept { return reasonPhrase_.Ref(); }

private:
  std::int32_t statusCode_;
  AutoUString<UTF8> reasonPhrase_;
};

// Insists on status 200 and drops the rest of the response.
class HTTP200ResponseReceiver : public HTTPResponseReceiver {
public:
  void StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase) override;
};
