// The connection of one request as a CGI-style handler sees it: it writes the
// whole response, head included, as bytes, and reads the request body. Write
// and read failures are answered with false, never raised; only a stop
// request raises (from any call, and from CheckInterrupt).
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>
#include <cstdint>

class ClientWriter {
public:
  virtual ~ClientWriter() = default;
  // Writes every byte; false when the connection failed.
  virtual bool WriteClient(ConstData bytes) = 0;
  // Reads at least one byte into the destination; false and 0 when nothing
  // more can be read.
  virtual bool ReadClient(MutableData destination, std::size_t& count) = 0;
  // Records the outcome of the response: 0 and a message for a failed write.
  virtual void SetStatus(std::int32_t statusCode, UTF8Ref message) = 0;
  virtual void CheckInterrupt() = 0;
};
