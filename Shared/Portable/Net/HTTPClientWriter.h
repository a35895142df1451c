// The ClientWriter of a plug-in request: writes go into the request's
// buffered response bytes, reads come from its body. Connection failures
// become false (or WriteClientError where it is used as a DataReceiver); a
// server stop still raises HTTPPlugInAbortException.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Net/ClientWriter.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

class HTTPPlugInInterface;

// Writing to the client failed.
class WriteClientError : public NonDumpableDebuggableException {};

class HTTPClientWriter : public ClientWriter, public DataReceiver {
public:
  // The request object must outlive the writer.
  explicit HTTPClientWriter(HTTPPlugInInterface& request) noexcept : request_(request) {}

  bool WriteClient(ConstData bytes) override;
  // False and 0 once the body is exhausted or the connection failed.
  bool ReadClient(MutableData destination, std::size_t& count) override;
  void SetStatus(std::int32_t statusCode, UTF8Ref message) override;
  void CheckInterrupt() override;

  void Start() override {}
  void Receive(ConstData range) override;
  void End() override {}

private:
  HTTPPlugInInterface& request_;
};
