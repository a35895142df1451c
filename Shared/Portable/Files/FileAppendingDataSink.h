// Appends a stream to the end of a file, creating the file when it is
// missing. A stream that does not reach End (an error half-way, a new Open,
// the sink destroyed) is rolled back: the file is cut back to the length it
// had at Start.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Files/FileWriter.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstdint>
#include <optional>

class FileAppendingDataSink : public DataReceiver {
public:
  FileAppendingDataSink() noexcept = default;
  explicit FileAppendingDataSink(const FileLocation& target, unsigned mode = WindowsPlatform::FileWritingPath::DefaultMode)
      : target_(target), mode_(mode) {}
  FileAppendingDataSink(const FileAppendingDataSink&) = delete;
  FileAppendingDataSink& operator=(const FileAppendingDataSink&) = delete;
  // Rolls back an unfinished stream; failures are swallowed.
  ~FileAppendingDataSink() override;

  // Rolls back an unfinished stream, then aims at another file. The mode is
  // that of a file the sink creates.
  void Open(const FileLocation& target, unsigned mode = WindowsPlatform::FileWritingPath::DefaultMode);

  void Start() override;
  void Receive(ConstData range) override;
  // Closes the file.
  void End() override;

  // The file's length when the current or last stream started.
  std::uint64_t StartSize() const noexcept { return startSize_; }

private:
  void RollBack();

  FileLocation target_;
  unsigned mode_ = WindowsPlatform::FileWritingPath::DefaultMode;
  std::uint64_t startSize_ = 0;
  WindowsPlatform::FileWritingPath file_;
  std::optional<FileWriter> writer_;
};
