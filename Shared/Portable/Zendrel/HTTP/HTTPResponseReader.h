// The pull side of a received HTTP response: its status, its raw header lines
// and a reader of its body. Each call waits until it can answer.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

class DataReader;
class HTTPResponseReceiver;

class HTTPResponseReader {
public:
  virtual ~HTTPResponseReader() = default;

  virtual std::uint32_t GetStatusCode() = 0;
  virtual UTF8Ref GetReasonPhrase() = 0;
  // The header lines after the status line, each with its line break.
  virtual UTF8Ref GetHeaders() = 0;
  virtual DataReader& GetBodyReader() = 0;

  // Copies the whole response into the receiver: the status, each header
  // line in the order received, the body, the end.
  void SendTo(HTTPResponseReceiver& receiver);
};
