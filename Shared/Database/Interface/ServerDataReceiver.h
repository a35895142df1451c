// The body of one server data response. Start sends status 200 with
// "Content-Type: application/octet-stream" and opens the body; the body is
// deflated (with "Content-Encoding: deflate") only when the request's
// "Accept-Encoding" is exactly "deflate". Once Start has run the status is
// fixed: a later failure can only cut the body short.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Zlib/ZlibDataMaker.h"

class HTTPHeaderMap;
class HTTPResponseReceiver;
class ServerDataContext;

class ServerDataReceiver : public DataReceiver {
public:
  explicit ServerDataReceiver(const ServerDataContext& context);
  ServerDataReceiver(HTTPResponseReceiver& response, const HTTPHeaderMap& requestHeaders);
  ServerDataReceiver(const ServerDataReceiver&) = delete;
  ServerDataReceiver& operator=(const ServerDataReceiver&) = delete;

  bool IsDeflating() const noexcept { return deflate_; }

  void Start() override;
  void Receive(ConstData range) override;
  // Flushes the compressor, ends the body and the response.
  void End() override;

private:
  HTTPResponseReceiver& response_;
  bool deflate_;
  ZlibCompressingDataMaker compressor_;
  DataReceiver* body_ = nullptr;
};
