#include "Shared/Portable/Net/HTTPResponseChunker.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <algorithm>

void HTTPResponseChunker::Start() { buffered_ = 0; }

void HTTPResponseChunker::Receive(ConstData range) {
  const std::size_t length = range.Length();
  if (length < BufferSize - buffered_) {
    std::copy(range.begin, range.begin + length, buffer_.data() + buffered_);
    buffered_ += length;
    return;
  }
  WriteChunk(range);
}

void HTTPResponseChunker::End() {
  if (buffered_ > 0) WriteChunk(ConstData());
  output_->Receive(ConstData(std::string_view("0\r\n\r\n")));
}

void HTTPResponseChunker::WriteChunk(ConstData more) {
  const auto size = FormatHexU64(buffered_ + more.Length(), 1);
  output_->Receive(size.Ref().AsData());
  output_->Receive(ConstData(std::string_view("\r\n")));
  output_->Receive(ConstData(buffer_.data(), buffered_));
  buffered_ = 0;
  output_->Receive(more);
  output_->Receive(ConstData(std::string_view("\r\n")));
}
