// Feeds a received response into an HttpHandlerBase: the status first, each
// Content-Length as a number (parsed as its value arrives), the head rebuilt
// as text when the body starts, then the body through BodyStart, BodyReceive
// and BodyEnd.
#pragma once

#include "Shared/Portable/Net/HTTPResponseReceiver.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Pipeline/DataTee.h"
#include "Shared/Portable/Pipeline/IntegerMaker.h"
#include "Shared/Portable/Zendrel/HTTP/HeadTextAppender.h"

#include <cstdint>
#include <string>

class HttpHandlerBase;

// The body side: Start, Receive and End become BodyStart, BodyReceive, BodyEnd.
class HttpHandlerDataReceiver : public DataReceiver {
public:
  explicit HttpHandlerDataReceiver(HttpHandlerBase& handler) noexcept : handler_(handler) {}

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  HttpHandlerBase& handler_;
};

class HttpHandlerResponseReceiver : public HTTPResponseReceiver {
public:
  // The handler must outlive the receiver.
  explicit HttpHandlerResponseReceiver(HttpHandlerBase& handler);

  void StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase) override;
  DataReceiver& StartHeader(UTF8Ref name) override;
  void EndHeader() override;
  DataReceiver& StartBody() override;

private:
  HttpHandlerBase& handler_;
  std::string head_;
  HeadTextAppender appender_;
  bool lengthHeaderPending_ = false;
  std::uint64_t contentLength_ = 0;
  Uint64Maker lengthMaker_;
  DataTee2 lengthTee_;
  HttpHandlerDataReceiver body_;
};
