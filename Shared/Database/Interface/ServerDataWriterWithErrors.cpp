#include "Shared/Database/Interface/ServerDataWriterWithErrors.h"

#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/HTTPResponseReceiver.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

DataReceiver& ServerDataErrorStream::Begin() {
  response_.StartResponse(200, GetHTTPReasonPhrase(200));
  HTTPResponseReceiver::ReceiveHeader(response_, "Content-Type", "application/octet-stream");
  body_ = &response_.StartBody();
  body_->Start();
  return *body_;
}

void ServerDataErrorStream::Finish(const ObjectRowErrors& errors) {
  WriteUint32(*body_, static_cast<std::uint32_t>(errors.size()));
  for (const ObjectRowError& error : errors) {
    WriteSizedUString(*body_, error.Description.Ref());
    WriteSizedUString(*body_, error.Message.Ref());
  }
  body_->End();
  body_ = nullptr;
  response_.EndResponse();
}
