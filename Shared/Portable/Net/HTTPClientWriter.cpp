#include "Shared/Portable/Net/HTTPClientWriter.h"

#include "Shared/Portable/Net/HTTPPlugInInterface.h"

bool HTTPClientWriter::WriteClient(ConstData bytes) {
  try {
    while (!bytes.Empty()) request_.WriteBuffered(bytes);
    return true;
  } catch (const HTTPPlugInAbortException&) {
    throw;
  } catch (...) {
    return false;
  }
}

bool HTTPClientWriter::ReadClient(MutableData destination, std::size_t& count) {
  count = 0;
  if (destination.Empty()) return false;
  try {
    // Reading on at the end of the body would wait for bytes that never come.
    while (count == 0) {
      if (request_.AtEnd()) return false;
      MutableData rest(destination.begin + count, destination.end);
      const std::uint8_t* start = rest.begin;
      request_.ReadSome(rest);
      count += static_cast<std::size_t>(rest.begin - start);
    }
    return true;
  } catch (const HTTPPlugInAbortException&) {
    throw;
  } catch (...) {
    count = 0;
    return false;
  }
}

void HTTPClientWriter::SetStatus(std::int32_t statusCode, UTF8Ref message) {
  (void)statusCode;
  (void)message;
}

void HTTPClientWriter::CheckInterrupt() { request_.CheckInterrupt(); }

void HTTPClientWriter::Receive(ConstData range) {
  if (!WriteClient(range)) throw WriteClientError();
}
