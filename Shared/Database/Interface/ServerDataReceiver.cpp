#include "Shared/Database/Interface/ServerDataReceiver.h"

#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/HTTPResponseReceiver.h"

namespace {

// A list of codings ("gzip, deflate") is not taken as an offer of deflate.
bool AcceptsOnlyDeflate(const HTTPHeaderMap& headers) {
  const HTTPHeaderMap::Iterator found = headers.Find("Accept-Encoding");
  if (found.AtEnd()) return false;
  const auto values = headers.GetValues(found);
  return values.size() == 1 && values.front().Ref() == UTF8Ref("deflate");
}

}  // namespace

ServerDataReceiver::ServerDataReceiver(const ServerDataContext& context)
    : ServerDataReceiver(context.Response(), context.RequestHeaders()) {}

ServerDataReceiver::ServerDataReceiver(HTTPResponseReceiver& response, const HTTPHeaderMap& requestHeaders)
    : response_(response), deflate_(AcceptsOnlyDeflate(requestHeaders)) {}

void ServerDataReceiver::Start() {
  response_.StartResponse(200, GetHTTPReasonPhrase(200));
  HTTPResponseReceiver::ReceiveHeader(response_, "Content-Type", "application/octet-stream");
  if (deflate_) HTTPResponseReceiver::ReceiveHeader(response_, "Content-Encoding", "deflate");
  DataReceiver& body = response_.StartBody();
  if (deflate_) {
    compressor_.SetTarget(&body);
    body_ = &compressor_;
  } else {
    body_ = &body;
  }
  body_->Start();
}

void ServerDataReceiver::Receive(ConstData range) { body_->Receive(range); }

void ServerDataReceiver::End() {
  body_->End();
  body_ = nullptr;
  response_.EndResponse();
}
