#include "Shared/Portable/Zendrel/HTTP/HeaderHandlerResponseReceiver.h"

#include "Shared/Portable/Zendrel/HTTP/HeaderHandler.h"

HeaderHandlerResponseReceiver::HeaderHandlerResponseReceiver(HeaderHandler& handler, const FileLocation& bodyFile)
    : handler_(handler), bodyFile_(bodyFile), appender_(head_), tee_(sink_, counter_) {}

void HeaderHandlerResponseReceiver::StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase) {
  head_ += "http/1.0 " + std::to_string(statusCode) + " " + reasonPhrase.ToStdString() + "\r\n";
}

DataReceiver& HeaderHandlerResponseReceiver::StartHeader(UTF8Ref name) {
  head_.append(name.View());
  head_.append(": ");
  return appender_;
}

void HeaderHandlerResponseReceiver::EndHeader() { head_.append("\r\n"); }

DataReceiver& HeaderHandlerResponseReceiver::StartBody() {
  head_.append("\r\n");
  handler_.ParseResponseHead(UTF8Ref(head_));
  if (bodyFile_.Empty()) return counter_;
  file_.CreateAlways(bodyFile_);
  sink_.SetTarget(file_, 0);
  return tee_;
}

void HeaderHandlerResponseReceiver::EndResponse() {
  if (file_.IsOpen()) file_.Close();
}
