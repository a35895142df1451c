#include "Shared/Portable/Files/FileReadingLoop.h"

#include "Shared/Portable/Files/FileReadingPath.h"

#include <algorithm>

FileReadingLoop::FileReadingLoop(MutableData buffer, WindowsPlatform::FileReadingPath& path, std::uint64_t offset,
                                 std::uint64_t end)
    : buffer_(buffer), reader_(path, offset), remaining_(end > offset ? end - offset : 0) {
  if (remaining_ != 0) ReadChunk();
}

FileReadingLoop::FileReadingLoop(MutableData buffer, WindowsPlatform::FileReadingPath& path, std::uint64_t offset)
    : FileReadingLoop(buffer, path, offset, path.Size()) {}

void FileReadingLoop::Next() {
  remaining_ -= std::min<std::uint64_t>(remaining_, chunk_.Length());
  chunk_ = ConstData();
  if (remaining_ != 0) ReadChunk();
}

void FileReadingLoop::ReadChunk() {
  if (reader_.AtEnd()) throw FileReadingLoopEndOfFileError();
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.Length(), remaining_));
  MutableData free(buffer_.begin, wanted);
  reader_.ReadSome(free);
  // A file cut shorter under the reader delivers nothing.
  if (free.begin == buffer_.begin) throw FileReadingLoopEndOfFileError();
  chunk_ = ConstData(buffer_.begin, free.begin);
}
