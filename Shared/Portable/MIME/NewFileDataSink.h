// Writes a stream into a new file: Start fails when the file already exists,
// and the bytes go to a hidden temporary file beside it that End moves into
// place. A stream that never reaches End (an error, a sink destroyed early, a
// new location) leaves no file behind, complete or partial.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Files/FileWriter.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <optional>

class NewFileDataSink : public DataReceiver {
public:
  NewFileDataSink() noexcept = default;
  // The mode of the new file, narrowed by the umask; 0600 for a secret.
  explicit NewFileDataSink(const FileLocation& location,
                           unsigned mode = WindowsPlatform::FileWritingPath::DefaultMode);
  NewFileDataSink(const NewFileDataSink&) = delete;
  NewFileDataSink& operator=(const NewFileDataSink&) = delete;
  // Removes an unfinished file, ignoring every error.
  ~NewFileDataSink() override;

  // Drops an unfinished file, then aims the sink at another location.
  void SetLocation(const FileLocation& location, unsigned mode = WindowsPlatform::FileWritingPath::DefaultMode);

  // Drops an unfinished file, then opens the new one. An existing file at the
  // location raises FilePermissionError (EEXIST), as creating it would.
  void Start() override;
  void Receive(ConstData range) override;
  // Closes the file and moves it to the location; the location taken in the
  // meantime raises as Start would, and the file is dropped.
  void End() override;

private:
  // Closes and deletes the temporary file of an unfinished stream.
  void Discard() noexcept;
  void RemoveTemporary() noexcept;

  FileLocation location_;
  unsigned mode_ = WindowsPlatform::FileWritingPath::DefaultMode;
  FileLocation temporary_;
  WindowsPlatform::FileWritingPath file_;
  std::optional<FileWriter> writer_;
};
