#include "Shared/Portable/Zendrel/HTTP/HttpHandlerResponseReceiver.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Zendrel/HTTP/HttpHandlerBase.h"

#include <limits>

namespace {
// Preset before each Content-Length: the maker leaves it unchanged when the
// value is not a number.
constexpr std::uint64_t NoLength = std::numeric_limits<std::uint64_t>::max();
}  // namespace

void HttpHandlerDataReceiver::Start() { handler_.BodyStart(); }
void HttpHandlerDataReceiver::Receive(ConstData range) { handler_.BodyReceive(range); }
void HttpHandlerDataReceiver::End() { handler_.BodyEnd(); }

HttpHandlerResponseReceiver::HttpHandlerResponseReceiver(HttpHandlerBase& handler)
    : handler_(handler), appender_(head_), lengthMaker_(&contentLength_), lengthTee_(appender_, lengthMaker_),
      body_(handler) {}

void HttpHandlerResponseReceiver::StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase) {
  handler_.ReceiveStatus(statusCode, reasonPhrase);
  head_ += "http/1.0 " + std::to_string(statusCode) + " " + reasonPhrase.ToStdString() + "\r\n";
}

DataReceiver& HttpHandlerResponseReceiver::StartHeader(UTF8Ref name) {
  head_.append(name.View());
  head_.append(": ");
  lengthHeaderPending_ = EqualsIgnoringCase(name, UTF8Ref("content-length"));
  if (!lengthHeaderPending_) return appender_;
  contentLength_ = NoLength;
  return lengthTee_;
}

void HttpHandlerResponseReceiver::EndHeader() {
  head_.append("\r\n");
  if (!lengthHeaderPending_) return;
  lengthHeaderPending_ = false;
  // A value that is not a number is not passed on as a length.
  if (contentLength_ != NoLength) handler_.ReceiveContentLength(contentLength_);
}

DataReceiver& HttpHandlerResponseReceiver::StartBody() {
  head_.append("\r\n");
  handler_.ReceiveHead(UTF8Ref(head_));
  handler_.BeginBody();
  return body_;
}
