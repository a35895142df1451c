// Turns a received response back into head text for a HeaderHandler (status
// line in lower case, "name: value" lines, the blank line) and stores the body
// in a file while counting it. The handler parses the head when the body
// starts; without a file path the body is only counted.
#pragma once

#include "Shared/Portable/Files/DataCounter.h"
#include "Shared/Portable/Files/FileDataSink.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Net/HTTPResponseReceiver.h"
#include "Shared/Portable/Pipeline/DataTee.h"
#include "Shared/Portable/Zendrel/HTTP/HeadTextAppender.h"

#include <cstdint>
#include <string>

class HeaderHandler;

class HeaderHandlerResponseReceiver : public HTTPResponseReceiver {
public:
  // The handler must outlive the receiver; the file is created (or emptied)
  // when the body starts.
  HeaderHandlerResponseReceiver(HeaderHandler& handler, const FileLocation& bodyFile);

  void StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase) override;
  DataReceiver& StartHeader(UTF8Ref name) override;
  void EndHeader() override;
  DataReceiver& StartBody() override;
  void EndResponse() override;

  std::uint64_t BodyLength() const noexcept { return counter_.Count(); }
  const std::string& HeadText() const noexcept { return head_; }

private:
  HeaderHandler& handler_;
  FileLocation bodyFile_;
  std::string head_;
  WindowsPlatform::FileWritingPath file_;
  FileDataSink sink_;
  DataCounter counter_;
  HeadTextAppender appender_;
  DataTee2 tee_;
};
