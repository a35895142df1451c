#include "Shared/Portable/Zendrel/HTTP/HTTPResponseTee2.h"

void HTTPResponseTee2::StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase) {
  first_.StartResponse(statusCode, reasonPhrase);
  second_.StartResponse(statusCode, reasonPhrase);
}

DataReceiver& HTTPResponseTee2::StartHeader(UTF8Ref name) {
  DataReceiver& second = second_.StartHeader(name);
  return Join(second, first_.StartHeader(name));
}

void HTTPResponseTee2::EndHeader() {
  first_.EndHeader();
  second_.EndHeader();
}

DataReceiver& HTTPResponseTee2::StartBody() {
  DataReceiver& second = second_.StartBody();
  return Join(second, first_.StartBody());
}

void HTTPResponseTee2::EndResponse() {
  first_.EndResponse();
  second_.EndResponse();
}

DataReceiver& HTTPResponseTee2::Join(DataReceiver& second, DataReceiver& first) {
  tee_.emplace(first, second);
  return *tee_;
}
