// Writes a site archive: entries of files and directories, each a header (an
// optional UTF-8 mark '2', a size kind '_' or '1', the name's length and the
// name with a zero byte, the date text's length and the date text, the size,
// little-endian, in 4 or 8 bytes) and a file's bytes; then the end mark '_' 0.
// The archive is raw or in the compressed form; entries appear in the order
// they are added, and the caller closes the file after Finish.
#pragma once

#include "Shared/Portable/Archives/CompressedFileWriter.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Files/DataAppender.h"
#include "Shared/Portable/Files/FileDataSink.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class FileLocation;

namespace WindowsPlatform {
class FileWritingPath;
}

// An entry cannot be written: its name is empty or longer than 254 bytes.
class ArchiveWriterError : public DebuggableException {};
// A file is too large for the archive's size mode.
class ArchiveWriterFileTooBigError : public ArchiveWriterError {};

class ArchiveWriter {
public:
  static constexpr std::size_t LongestName = 254;
  // Size mode 1 admits files of any 64-bit size; the usual mode 0 files below
  // 0xFFFFFFFF bytes.
  static constexpr int LargeSizeMode = 1;

  // The open archive file (it must outlive the writer). The head of the
  // compressed form is written at once.
  ArchiveWriter(WindowsPlatform::FileWritingPath& archive, bool raw, int sizeMode = 0);
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  // A directory or a file with its bytes; without a time, the item's own
  // last-write time. A missing item raises FileItemError.
  void AddItem(const FileLocation& location, UTF8Ref name, std::optional<std::int64_t> time = std::nullopt);
  // Times are microseconds since 1970-01-01 UTC. The name is written with
  // "/" appended.
  void AddDirectory(UTF8Ref name, std::int64_t time);
  // The receiver takes the file's bytes, exactly size of them, without Start
  // or End of its own mattering; it is valid until the next entry.
  DataReceiver& AddFile(UTF8Ref name, std::int64_t time, std::uint64_t size);
  // The end mark; ends the output (writing the check value of the compressed form).
  void Finish();

private:
  void WriteEntryHeader(UTF8Ref name, bool directory, std::int64_t time, std::uint64_t size);

  CompressedFileWriter compressed_;
  FileDataSink raw_;
  std::uint64_t sizeLimit_;
  DataAppender appender_;
  DataReceiver* output_;
};
