#include "Shared/Portable/Net/HTTPHeaderInserter.h"

#include "Shared/Portable/Net/HTTPHeaderMap.h"

void HTTPHeaderInserter::StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase) {
  target_.StartResponse(statusCode, reasonPhrase);
  ReceiveHeaders(target_, headers_);
  if (headers_.Find("Strict-Transport-Security").AtEnd())
    ReceiveHeader(target_, "Strict-Transport-Security", "max-age=31536000; includeSubDomains");
}

DataReceiver& HTTPHeaderInserter::StartHeader(UTF8Ref name) { return target_.StartHeader(name); }

void HTTPHeaderInserter::EndHeader() { target_.EndHeader(); }

DataReceiver& HTTPHeaderInserter::StartBody() { return target_.StartBody(); }

void HTTPHeaderInserter::EndResponse() { target_.EndResponse(); }
