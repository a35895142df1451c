// What a relayed download handler hears of an upstream response, event by
// event: the status, the Content-Length, the rebuilt head, then the body.
// HttpHandlerResponseReceiver feeds it; the handlers implement the events.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

class HttpHandlerBase {
public:
  virtual ~HttpHandlerBase() = default;

  void SetStatus(std::int32_t status) noexcept { status_ = status; }
  std::int32_t GetStatus() const noexcept { return status_; }

  virtual void ReceiveHead(UTF8Ref head) = 0;
  virtual void ReceiveStatus(std::int32_t statusCode, UTF8Ref reasonPhrase) = 0;
  virtual void ReceiveContentLength(std::uint64_t length) = 0;
  virtual void BeginBody() = 0;
  virtual void BodyStart() = 0;
  virtual void BodyReceive(ConstData range) = 0;
  virtual void BodyEnd() = 0;

private:
  std::int32_t status_ = 0;
};
