// The push side of an outgoing HTTP request: StartRequest, any number of
// StartHeader / value / EndHeader, exactly one StartBody with the body (its
// exact length announced) pushed through the returned receiver, EndRequest.
// The base ignores the whole request.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

class DataReceiver;

class HTTPRequestReceiver {
public:
  virtual ~HTTPRequestReceiver() = default;

  virtual void StartRequest(UTF8Ref method, UTF8Ref url);
  // The receiver of the header's value bytes.
  virtual DataReceiver& StartHeader(UTF8Ref name);
  virtual void EndHeader();
  // StartBody with the content type "application/octet-stream".
  virtual DataReceiver& StartBody(std::uint64_t length);
  virtual DataReceiver& StartBody(std::uint64_t length, UTF8Ref contentType);
  virtual void EndRequest();
};
