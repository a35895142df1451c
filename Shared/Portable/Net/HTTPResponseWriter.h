// Writes a response as HTTP/1.1 onto a byte output. The body is chunked unless
// a "Content-Length" header was written, whose value then sets the length the
// body must reach for the response to count as complete. The output gets one
// Start (status line) and one End (EndResponse), and is forgotten after it.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Net/HTTPResponseChunker.h"
#include "Shared/Portable/Net/HTTPResponseReceiver.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstdint>
#include <string>

// A response event reached a writer that has no output.
class HTTPWriterOutputCannotBeNull : public DebuggableException {};

class HTTPResponseWriter : public HTTPResponseReceiver {
public:
  HTTPResponseWriter() noexcept;
  HTTPResponseWriter(const HTTPResponseWriter&) = delete;
  HTTPResponseWriter& operator=(const HTTPResponseWriter&) = delete;

  // The output must be set before the response starts; it is not owned.
  void SetOutput(DataReceiver* output) noexcept { output_ = output; }

  void StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase) override;
  // Header names and values holding CR, LF or NUL raise HTTPHeaderTextInvalid.
  DataReceiver& StartHeader(UTF8Ref name) override;
  void EndHeader() override;
  DataReceiver& StartBody() override;
  void EndResponse() override;

  // The status line was written: an error response can no longer be sent.
  bool HasStarted() const noexcept { return started_; }
  // The response ended with its whole body: the connection may stay open.
  bool IsComplete() const noexcept { return complete_; }
  // What StartBody returns, without writing the end of the head.
  DataReceiver& GetBodyReceiver() noexcept;

private:
  // Header value bytes: checked, written, and for "Content-Length" read.
  class HeaderValueWriter : public DataReceiver {
  public:
    explicit HeaderValueWriter(HTTPResponseWriter& writer) noexcept : writer_(writer) {}
    void SetIsContentLength(bool isContentLength) noexcept { isContentLength_ = isContentLength; }
    void Start() override;
    void Receive(ConstData range) override;
    void End() override;

  private:
    HTTPResponseWriter& writer_;
    bool isContentLength_ = false;
    std::string value_;
  };

  // Body bytes to the output, counted; Start and End stay with the writer.
  class BodyCounter : public DataReceiver {
  public:
    explicit BodyCounter(HTTPResponseWriter& writer) noexcept : writer_(writer) {}
    void Start() override {}
    void Receive(ConstData range) override;
    void End() override {}

  private:
    HTTPResponseWriter& writer_;
  };

  DataReceiver& Output();
  void Write(UTF8Ref text);

  DataReceiver* output_ = nullptr;
  bool started_ = false;
  bool complete_ = false;
  bool chunked_ = true;
  std::uint64_t declaredLength_ = 0;
  std::uint64_t bodyBytes_ = 0;
  HeaderValueWriter headerValue_;
  BodyCounter bodyCounter_;
  HTTPResponseChunker chunker_;
};
