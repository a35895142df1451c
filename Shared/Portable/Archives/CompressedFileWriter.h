// Writers of the compressed ("##SC001") and stored ("##SN001") file forms.
// Opened on a file, a writer fills in the check value at End, before the file
// is flushed; given a receiver instead, it leaves the check value zero. The
// caller opens the file before Start and closes it after End. Each Start
// begins a new file.
#pragma once

#include "Shared/Portable/Archives/ChecksumReceiver.h"
#include "Shared/Portable/Codecs/DataFilterer.h"
#include "Shared/Portable/Files/DataAppender.h"
#include "Shared/Portable/Files/FileDataSink.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Zlib/ZlibFilter.h"

#include <memory>

namespace WindowsPlatform {
class FileWritingPath;
}

// What the two forms share: the head, the check value and the output.
class FramedFileWriter : public DataReceiver {
public:
  FramedFileWriter(const FramedFileWriter&) = delete;
  FramedFileWriter& operator=(const FramedFileWriter&) = delete;

  // Writes into the open file from its first byte.
  void Open(WindowsPlatform::FileWritingPath& path);
  // Writes into the receiver (not owned) instead; the check value stays zero.
  FramedFileWriter& SetTarget(DataReceiver* next) noexcept;

  // Starts the output and writes the magic and four zero bytes.
  void Start() override;
  // Passes what the body still holds, writes the check value into an opened
  // file, then ends the output. A failure of that write leaves it unended.
  void End() override;

protected:
  explicit FramedFileWriter(ConstData magic) noexcept : magic_(magic) {}
  ~FramedFileWriter() override = default;

  DataReceiver& Next() noexcept { return *next_; }
  ChecksumReceiver& Checksum() noexcept { return checksum_; }

  virtual void StartBody() {}
  virtual void FinishBody() {}

private:
  ConstData magic_;
  DataReceiver* next_ = nullptr;
  WindowsPlatform::FileWritingPath* path_ = nullptr;
  FileDataSink sink_;
  ChecksumReceiver checksum_;
};

// The content deflated into a zlib stream (default level, window bits 15).
class CompressedFileWriter : public FramedFileWriter {
public:
  CompressedFileWriter() noexcept;

  void Receive(ConstData range) override;

private:
  void StartBody() override;
  void FinishBody() override;

  std::unique_ptr<ZlibCompressor> compressor_;
  // Passes the compressed pieces on without ending the output.
  DataAppender appender_;
  DataFilterer filterer_;
};

// The content unchanged.
class UncompressedFileWriter : public FramedFileWriter {
public:
  UncompressedFileWriter() noexcept;

  void Receive(ConstData range) override;
};
