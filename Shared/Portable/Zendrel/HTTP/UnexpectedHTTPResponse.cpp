#include "Shared/Portable/Zendrel/HTTP/UnexpectedHTTPResponse.h"

#include <string>

namespace {

std::string MakeMessage(std::int32_t statusCode, UTF8Ref reasonPhrase) {
  return "Unexpected HTTP response: " + std::to_string(statusCode) + " " + reasonPhrase.ToStdString();
}

}  // namespace

UnexpectedHTTPResponse::UnexpectedHTTPResponse(std::int32_t statusCode, UTF8Ref reasonPhrase)
    : ExceptionPL(UTF8Ref(MakeMessage(statusCode, reasonPhrase))),
      statusCode_(statusCode),
      reasonPhrase_(reasonPhrase) {}

void HTTP200ResponseReceiver::StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase) {
  if (statusCode != 200) throw UnexpectedHTTPResponse(statusCode, reasonPhrase);
}
