#include "Shared/Portable/Net/HTTPResponseWriter.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

namespace {

constexpr char CRLF[] = "\r\n";

}  // namespace

HTTPResponseWriter::HTTPResponseWriter() noexcept : headerValue_(*this), bodyCounter_(*this), chunker_(bodyCounter_) {}

DataReceiver& HTTPResponseWriter::Output() {
  if (!output_) throw HTTPWriterOutputCannotBeNull();
  return *output_;
}

void HTTPResponseWriter::Write(UTF8Ref text) { Output().Receive(text.AsData()); }

void HTTPResponseWriter::StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase) {
  DataReceiver& output = Output();
  started_ = true;
  output.Start();
  Write("HTTP/1.1 ");
  Write(FormatDecimalI32(statusCode, 1).Ref());
  Write(" ");
  Write(reasonPhrase);
  Write(CRLF);
}

DataReceiver& HTTPResponseWriter::StartHeader(UTF8Ref name) {
  Output();
  CheckHTTPHeaderText(name);
  Write(name);
  Write(": ");
  const bool isContentLength = EqualsIgnoringCase(name, "Content-Length");
  if (isContentLength) chunked_ = false;
  headerValue_.SetIsContentLength(isContentLength);
  return headerValue_;
}

void HTTPResponseWriter::EndHeader() { Write(CRLF); }

DataReceiver& HTTPResponseWriter::StartBody() {
  Output();
  if (chunked_) Write("Transfer-Encoding: chunked\r\n");
  Write(CRLF);
  return GetBodyReceiver();
}

DataReceiver& HTTPResponseWriter::GetBodyReceiver() noexcept {
  if (chunked_) return chunker_;
  return bodyCounter_;
}

void HTTPResponseWriter::EndResponse() {
  if (!output_) return;
  DataReceiver* output = output_;
  output_ = nullptr;
  output->End();
  complete_ = chunked_ || bodyBytes_ >= declaredLength_;
}

void HTTPResponseWriter::HeaderValueWriter::Start() { value_.clear(); }

void HTTPResponseWriter::HeaderValueWriter::Receive(ConstData range) {
  CheckHTTPHeaderText(UTF8Ref::FromData(range));
  writer_.Output().Receive(range);
  if (isContentLength_) value_.append(range.View());
}

void HTTPResponseWriter::HeaderValueWriter::End() {
  if (isContentLength_) writer_.declaredLength_ = ParseUnsigned64(value_);
}

void HTTPResponseWriter::BodyCounter::Receive(ConstData range) {
  writer_.Output().Receive(range);
  writer_.bodyBytes_ += range.Length();
}
