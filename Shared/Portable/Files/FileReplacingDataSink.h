// Writes a stream into a temporary file and moves it onto the target at End,
// after the bytes have reached the disk: readers of the target see the old
// file or the whole new one, never a part. A stream that does not reach End
// leaves the target untouched and removes its temporary file.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Files/FileWriter.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <optional>

class FileReplacingDataSink : public DataReceiver {
public:
  FileReplacingDataSink() noexcept = default;
  // See Open.
  FileReplacingDataSink(const FileLocation& target, const FileLocation& temporaryPlace,
                        unsigned mode = WindowsPlatform::FileWritingPath::DefaultMode);
  FileReplacingDataSink(const FileReplacingDataSink&) = delete;
  FileReplacingDataSink& operator=(const FileReplacingDataSink&) = delete;
  // Drops an unfinished stream's temporary file; failures are swallowed.
  ~FileReplacingDataSink() override;

  // Drops an unfinished stream, then aims at a new target. The temporary file
  // is made inside temporaryPlace when that is a directory, else beside it;
  // it must lie on the target's file system. The new file gets the mode,
  // narrowed by the umask; 0600 for a file that holds a secret.
  void Open(const FileLocation& target, const FileLocation& temporaryPlace,
            unsigned mode = WindowsPlatform::FileWritingPath::DefaultMode);

  // Makes the temporary file ("orv" names), drawing a new one up to 6 times.
  void Start() override;
  void Receive(ConstData range) override;
  // Flushes and closes the temporary file and moves it onto the target,
  // replacing it. On a failure the temporary file is removed and the target
  // stays as it was.
  void End() override;

  const FileLocation& Target() const noexcept { return target_; }

private:
  // Closes and removes the temporary file of an unfinished stream.
  void Discard() noexcept;

  FileLocation target_;
  FileLocation temporaryPlace_;
  unsigned mode_ = WindowsPlatform::FileWritingPath::DefaultMode;
  FileLocation temporary_;
  WindowsPlatform::FileWritingPath file_;
  std::optional<FileWriter> writer_;
};
