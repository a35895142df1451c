// A complete HTTP response held in memory: a status code, a body (any bytes)
// and a header map. Handlers build one, or throw it, and send it into a
// response receiver with SendHTTPResponse, which always adds the body's length
// when the map has none, so such a response is never chunked.
#pragma once

#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

class HTTPResponseReceiver;

class HTTPResponse {
public:
  HTTPResponse() = default;
  HTTPResponse(std::int32_t statusCode, UTF8Ref body) : statusCode_(statusCode), body_(body) {}

  std::int32_t GetStatusCode() const noexcept { return statusCode_; }
  void SetStatusCode(std::int32_t statusCode) noexcept { statusCode_ = statusCode; }
  UTF8Ref GetBody() const noexcept { return body_.Ref(); }
  void SetBody(UTF8Ref body) { body_.Assign(body); }
  const HTTPHeaderMap& GetHeaders() const noexcept { return headers_; }

  // HTTPHeaderMap::Add, with its size and text checks.
  void AddHeader(UTF8Ref name, UTF8Ref value) { headers_.Add(name, value); }
  void AddHeaders(const HTTPHeaderMap& headers) { headers_.AddAll(headers); }

private:
  std::int32_t statusCode_ = 0;
  AutoUString<UTF8> body_;
  HTTPHeaderMap headers_;
};

// The reason phrase of a status code; empty for a code without one.
UTF8Ref GetHTTPReasonPhrase(std::int32_t statusCode) noexcept;

// Body with "Content-Type" "text/plain; charset=UTF-8".
HTTPResponse MakeTextResponse(std::int32_t statusCode, UTF8Ref text);
HTTPResponse MakeTextResponse200(UTF8Ref text);
// Body with "Content-Type" "application/xml".
HTTPResponse MakeXMLResponse(std::int32_t statusCode, UTF8Ref xml);
// Status 200, "Content-Type" "application/octet-stream".
HTTPResponse MakeBinaryResponse(ConstData bytes);
// A small HTML page naming the code and its reason phrase.
HTTPResponse MakeHTMLErrorResponse(std::int32_t statusCode);
// No body; "x-orvane-itclient-status" is "1" for 200 and "0" otherwise.
HTTPResponse MakeITClientStatusResponse(std::int32_t statusCode);
HTTPResponse MakeITClientStatusTextResponse(std::int32_t statusCode, UTF8Ref text);

// StartResponse, the map's headers, "Content-Length" unless the map has one,
// the body, EndResponse.
void SendHTTPResponseParts(HTTPResponseReceiver& receiver, std::int32_t statusCode, UTF8Ref reasonPhrase,
                           const HTTPHeaderMap& headers, ConstData body);
void SendHTTPResponse(HTTPResponseReceiver& receiver, const HTTPResponse& response);
