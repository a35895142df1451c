#include "Shared/Portable/Archives/CompressedFileWriter.h"

#include "Shared/Portable/Archives/CompressedFileFormat.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Files/FileWriter.h"

#include <cstdint>

void FramedFileWriter::Open(WindowsPlatform::FileWritingPath& path) {
  path_ = &path;
  sink_.SetTarget(path, 0);
  next_ = &sink_;
}

FramedFileWriter& FramedFileWriter::SetTarget(DataReceiver* next) noexcept {
  path_ = nullptr;
  next_ = next;
  return *this;
}

void FramedFileWriter::Start() {
  checksum_.Start();
  next_->Start();
  next_->Receive(magic_);
  const std::uint8_t zeros[4] = {};
  next_->Receive(ConstData(zeros, sizeof zeros));
  StartBody();
}

void FramedFileWriter::End() {
  checksum_.End();
  FinishBody();
  if (path_ != nullptr) {
    const std::uint32_t value = checksum_.CheckValue();
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    FileWriter(*path_, FramingMagicLength).Write(ConstData(bytes, sizeof bytes));
  }
  next_->End();
}

CompressedFileWriter::CompressedFileWriter() noexcept
    : FramedFileWriter(CompressedFileMagic()), filterer_(&appender_, nullptr) {}

// A zlib stream cannot be continued once finished: every file gets its own.
void CompressedFileWriter::StartBody() {
  compressor_ = std::make_unique<ZlibCompressor>();
  filterer_.SetFilter(compressor_.get());
  appender_.SetTarget(Next());
}

void CompressedFileWriter::Receive(ConstData range) {
  Checksum().Receive(range);
  filterer_.Receive(range);
}

void CompressedFileWriter::FinishBody() { filterer_.End(); }

UncompressedFileWriter::UncompressedFileWriter() noexcept : FramedFileWriter(StoredFileMagic()) {}

void UncompressedFileWriter::Receive(ConstData range) {
  Checksum().Receive(range);
  Next().Receive(range);
}
