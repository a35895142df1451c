// Pulls a file's bytes from an open path as a DataReader, from a position of
// its own, so several readers may share one path (which must outlive them).
// The size is fixed when the reader is made: bytes added later are not read,
// and a file cut shorter ends the reading where its data ends.
#pragma once

#include "Shared/Portable/Pipeline/DataReader.h"

#include <cstdint>

namespace WindowsPlatform {
class FileReadingPath;
}

class FileReader : public DataReader {
public:
  explicit FileReader(WindowsPlatform::FileReadingPath& path, std::uint64_t offset = 0);

  // Back to the start of the file, not to the offset the reader was made at.
  void Rewind() override;
  bool AtEnd() override;
  // Read failures go through ThrowReadError.
  void ReadSome(MutableData& range) override;

  // Start, the bytes from `from` up to `to` (or the end of the data) in
  // chunks of at most 4096 bytes, End. The reader stays where the copy ended.
  void CopyRangeTo(std::uint64_t from, std::uint64_t to, DataReceiver& receiver);

  std::uint64_t Position() const noexcept { return position_; }
  std::uint64_t Size() const noexcept { return size_; }

private:
  WindowsPlatform::FileReadingPath* path_;
  std::uint64_t position_;
  std::uint64_t size_;
};
