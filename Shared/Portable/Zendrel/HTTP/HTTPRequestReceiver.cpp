#include "Shared/Portable/Zendrel/HTTP/HTTPRequestReceiver.h"

#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"

void HTTPRequestReceiver::StartRequest(UTF8Ref, UTF8Ref) {}

DataReceiver& HTTPRequestReceiver::StartHeader(UTF8Ref) { return GetIgnoreDataReceiver(); }

void HTTPRequestReceiver::EndHeader() {}

DataReceiver& HTTPRequestReceiver::StartBody(std::uint64_t length) {
  return StartBody(length, "application/octet-stream");
}

DataReceiver& HTTPRequestReceiver::StartBody(std::uint64_t, UTF8Ref) { return GetIgnoreDataReceiver(); }

void HTTPRequestReceiver::EndRequest() {}
