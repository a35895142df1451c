// Writes byte ranges into an open file at a position of its own, which each
// write advances: a DataWriter, so a FileDataReceiver can write through it.
// The path must outlive the writer.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstdint>

namespace WindowsPlatform {
class FileWritingPath;
}

class FileWriter : public DataWriter {
public:
  FileWriter(WindowsPlatform::FileWritingPath& path, std::uint64_t position);
  virtual ~FileWriter() = default;

  // Writes the whole range at the position, or raises: failures go through
  // ThrowWriteError, a write that makes no progress raises FileIOError
  // (code 0). An empty range writes nothing.
  DataWriter& Write(ConstData range) override;

  std::uint64_t Position() const noexcept { return position_; }

private:
  WindowsPlatform::FileWritingPath* path_;
  std::uint64_t position_;
};
