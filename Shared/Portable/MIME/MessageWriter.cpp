#include "Shared/Portable/MIME/MessageWriter.h"

void HeaderLineWriter::Start(std::uint64_t offset) { (void)offset; }
void HeaderLineWriter::ReceiveText(ConstData text) { target_->ReceiveText(text); }

void HeaderLineWriter::EndLine(LineBreakOffsets lineBreak) {
  target_->EndLine(lineBreak);
  target_->ReceiveText(ConstData("\t"));
}

void HeaderLineWriter::End(std::uint64_t offset) { (void)offset; }

void MessageBodyWriter::Start(std::uint64_t offset) { (void)offset; }
void MessageBodyWriter::ReceiveText(ConstData text) { target_->ReceiveText(text); }
void MessageBodyWriter::EndLine(LineBreakOffsets lineBreak) { target_->EndLine(lineBreak); }
void MessageBodyWriter::End(std::uint64_t offset) { (void)offset; }

void MessageWriter::Start(std::uint64_t offset) { output_->Start(offset); }

DataReceiver& MessageWriter::Header(std::uint64_t offset, ConstData name) {
  (void)offset;
  output_->ReceiveText(name);
  output_->ReceiveText(ConstData(": "));
  headerLines_.SetTarget(*output_);
  valueLines_.SetTarget(headerLines_);
  return valueLines_;
}

void MessageWriter::EndHeader(std::uint64_t offset) { output_->EndLine({offset, offset}); }

LineReceiver& MessageWriter::Body(std::uint64_t offset) {
  output_->EndLine({offset, offset});
  bodyLines_.SetTarget(*output_);
  return bodyLines_;
}

void MessageWriter::End(std::uint64_t offset) { output_->End(offset); }
