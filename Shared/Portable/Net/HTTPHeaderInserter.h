// Passes a response on to another receiver and adds headers right after its
// status line: those of a map the caller keeps alive, then
// "Strict-Transport-Security" unless that map already names it. Every
// response sent through it therefore carries that header, over TLS or not.
#pragma once

#include "Shared/Portable/Net/HTTPResponseReceiver.h"

class HTTPHeaderInserter : public HTTPResponseReceiver {
public:
  HTTPHeaderInserter(HTTPResponseReceiver& target, const HTTPHeaderMap& headers) noexcept
      : target_(target), headers_(headers) {}

  void StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase) override;
  DataReceiver& StartHeader(UTF8Ref name) override;
  void EndHeader() override;
  DataReceiver& StartBody() override;
  void EndResponse() override;

private:
  HTTPResponseReceiver& target_;
  const HTTPHeaderMap& headers_;
};
