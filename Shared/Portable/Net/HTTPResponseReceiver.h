// The events through which one HTTP response travels: StartResponse once; per
// header StartHeader, its value pushed through the returned receiver, and
// EndHeader; StartBody with the body pushed through the returned receiver;
// EndResponse. The base ignores the whole response, so subclasses override
// only what they need.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

class DataReceiver;
class HTTPHeaderMap;

class HTTPResponseReceiver {
public:
  virtual ~HTTPResponseReceiver() = default;

  virtual void StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase);
  // The receiver of the header's value bytes.
  virtual DataReceiver& StartHeader(UTF8Ref name);
  virtual void EndHeader();
  // Ends the head; the receiver of the body bytes.
  virtual DataReceiver& StartBody();
  virtual void EndResponse();

  // StartHeader, the whole value, EndHeader.
  static void ReceiveHeader(HTTPResponseReceiver& receiver, UTF8Ref name, UTF8Ref value);
  // ReceiveHeader for every name and value of the map, in its order.
  static void ReceiveHeaders(HTTPResponseReceiver& receiver, const HTTPHeaderMap& headers);
};

// Replays a block of received header lines (CR LF or LF, continuation lines
// joined) as header events; whatever follows the first empty line is ignored.
void SendHeaderLines(HTTPResponseReceiver& receiver, UTF8Ref headerLines);
