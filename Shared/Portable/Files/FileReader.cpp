#include "Shared/Portable/Files/FileReader.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cerrno>
#include <unistd.h>

#include <algorithm>
#include <limits>

FileReader::FileReader(WindowsPlatform::FileReadingPath& path, std::uint64_t offset)
    : path_(&path), position_(offset), size_(path.Size()) {}

void FileReader::Rewind() { position_ = 0; }

bool FileReader::AtEnd() { return position_ >= size_; }

void FileReader::ReadSome(MutableData& range) {
  if (range.Empty() || AtEnd()) return;
  if (position_ > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
    throw FileSeekError(path_->Location(), 0);
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(range.Length(), size_ - position_));
  ssize_t got = -1;
  do {
    got = ::pread(path_->Descriptor(), range.begin, wanted, static_cast<off_t>(position_));
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    const auto error = static_cast<std::uint32_t>(errno);
    ThrowReadError(path_->Location(), error);
    throw FileIOError(path_->Location(), error);
  }
  if (got == 0) {
    // The file was cut shorter since the reader was made: its data ends here,
    // and a reader that kept reporting more data would be pulled forever.
    size_ = position_;
    return;
  }
  position_ += static_cast<std::uint64_t>(got);
  range.begin += got;
}

void FileReader::CopyRangeTo(std::uint64_t from, std::uint64_t to, DataReceiver& receiver) {
  position_ = from;
  receiver.Start();
  std::uint8_t buffer[4096];
  while (position_ < to && !AtEnd()) {
    const std::uint64_t wanted = std::min<std::uint64_t>(sizeof buffer, to - position_);
    MutableData free(buffer, static_cast<std::size_t>(wanted));
    ReadSome(free);
    receiver.Receive(ConstData(buffer, free.begin));
  }
  receiver.End();
}
