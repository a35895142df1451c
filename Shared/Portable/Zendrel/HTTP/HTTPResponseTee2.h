// Hands every event of one response to two receivers: the first, then the
// second, except that for a header value and the body the second is asked
// for its receiver first. Both receivers must outlive the tee.
#pragma once

#include "Shared/Portable/Net/HTTPResponseReceiver.h"
#include "Shared/Portable/Pipeline/DataTee.h"

#include <optional>

class HTTPResponseTee2 : public HTTPResponseReceiver {
public:
  HTTPResponseTee2(HTTPResponseReceiver& first, HTTPResponseReceiver& second) noexcept
      : first_(first), second_(second) {}

  void StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase) override;
  DataReceiver& StartHeader(UTF8Ref name) override;
  void EndHeader() override;
  DataReceiver& StartBody() override;
  void EndResponse() override;

private:
  DataReceiver& Join(DataReceiver& second, DataReceiver& first);

  HTTPResponseReceiver& first_;
  HTTPResponseReceiver& second_;
  // Re-aimed for every header value and the body.
  std::optional<DataTee2> tee_;
};
