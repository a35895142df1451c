#include "Shared/Portable/Net/HTTPResponseMaker.h"

#include "Shared/Portable/Net/HTTPResponse.h"

namespace {

HTTPResponseReceiver& IgnoringReceiver() noexcept {
  static HTTPResponseReceiver receiver;
  return receiver;
}

}  // namespace

HTTPResponseMaker::HTTPResponseMaker(HTTPResponse& response) noexcept
    : downstream_(&IgnoringReceiver()), response_(&response), valueCopier_(value_), bodyCopier_(body_) {}

void HTTPResponseMaker::SetTargets(HTTPResponseReceiver& downstream, HTTPResponse& response) noexcept {
  downstream_ = &downstream;
  response_ = &response;
}

void HTTPResponseMaker::StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase) {
  name_.clear();
  value_.clear();
  body_.clear();
  response_->SetStatusCode(statusCode);
  response_->SetBody(reasonPhrase);
  downstream_->StartResponse(statusCode, reasonPhrase);
}

DataReceiver& HTTPResponseMaker::StartHeader(UTF8Ref name) {
  name_.assign(name.View());
  valueCopier_.SetDownstream(downstream_->StartHeader(name));
  return valueCopier_;
}

void HTTPResponseMaker::EndHeader() {
  response_->AddHeader(name_, value_);
  downstream_->EndHeader();
  name_.clear();
  value_.clear();
}

DataReceiver& HTTPResponseMaker::StartBody() {
  bodyCopier_.SetDownstream(downstream_->StartBody());
  return bodyCopier_;
}

void HTTPResponseMaker::EndResponse() {
  response_->SetBody(body_);
  downstream_->EndResponse();
}

void HTTPResponseMaker::CopyingReceiver::Receive(ConstData range) {
  collector_.append(range.View());
  downstream_->Receive(range);
}
