// Collects a response's events into an HTTPResponse while passing every event
// on to a downstream receiver (by default one that ignores them). Until
// EndResponse the response's body holds the reason phrase, so a response cut
// off after its status line still says what the status was.
#pragma once

#include "Shared/Portable/Net/HTTPResponseReceiver.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <string>

class HTTPResponse;

class HTTPResponseMaker : public HTTPResponseReceiver {
public:
  explicit HTTPResponseMaker(HTTPResponse& response) noexcept;
  HTTPResponseMaker(const HTTPResponseMaker&) = delete;
  HTTPResponseMaker& operator=(const HTTPResponseMaker&) = delete;

  // Neither is owned; both must outlive the response's events.
  void SetTargets(HTTPResponseReceiver& downstream, HTTPResponse& response) noexcept;

  void StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase) override;
  DataReceiver& StartHeader(UTF8Ref name) override;
  void EndHeader() override;
  DataReceiver& StartBody() override;
  void EndResponse() override;

private:
  // Appends each byte to a collector and passes the stream on downstream.
  class CopyingReceiver : public DataReceiver {
  public:
    explicit CopyingReceiver(std::string& collector) noexcept : collector_(collector) {}
    void SetDownstream(DataReceiver& downstream) noexcept { downstream_ = &downstream; }
    void Start() override { downstream_->Start(); }
    void Receive(ConstData range) override;
    void End() override { downstream_->End(); }

  private:
    std::string& collector_;
    DataReceiver* downstream_ = nullptr;
  };

  HTTPResponseReceiver* downstream_;
  HTTPResponse* response_;
  std::string name_;
  std::string value_;
  std::string body_;
  CopyingReceiver valueCopier_;
  CopyingReceiver bodyCopier_;
};
