// The result archive: client reports or files packed one after the other into
// one stream, each section the tag "PRFILE:", the content length as 8 bytes
// big-endian, then the content. There is no header, count or trailer; only
// the end of the input tells that no section follows. Writers must push
// exactly the announced number of bytes after BeginFile, or every following
// section is misread.
#pragma once

#include "Shared/Portable/Archives/SectionReader.h"
#include "Shared/Portable/Files/DataAppender.h"

#include <cstdint>
#include <string_view>

class DataReader;
class DataReceiver;
class FileLocation;

inline constexpr std::string_view ResultArchiveTag = "PRFILE:";

// Takes the sections of an archive. The base does nothing with Start and End
// and discards the content of every file.
class ResultArchiveReceiver {
public:
  virtual ~ResultArchiveReceiver() = default;
  virtual void Start() {}
  // The receiver into which exactly `length` content bytes are pushed.
  virtual DataReceiver& BeginFile(std::uint64_t length);
  virtual void End() {}
};

// Writes an archive into a target that sees one Start and one End for the
// whole archive. The target is not owned; bind it before Start.
class ResultArchiveWriter : public ResultArchiveReceiver {
public:
  ResultArchiveWriter() noexcept = default;
  void SetTarget(DataReceiver& target) noexcept;

  void Start() override;
  DataReceiver& BeginFile(std::uint64_t length) override;
  void End() override;

private:
  DataReceiver* target_ = nullptr;
  DataAppender appender_;
};

// One section holding the bytes.
void WriteArchiveBytesSection(ResultArchiveReceiver& archive, ConstData bytes);
// One section holding the file as its directory entry sizes it; a missing file
// raises FileItemError, one that shrinks before it is read
// FileReadingLoopEndOfFileError, and bytes a growing file gained are left out.
void WriteArchiveFileSection(ResultArchiveReceiver& archive, const FileLocation& location);

// Exactly 8 bytes, most significant first (NoMoreData when fewer remain).
std::uint64_t ReadBigEndianUInt64(DataReader& reader);
// Reads a section's tag and length: NoMoreData when the input ends inside
// them, FormatError for a wrong tag. The length is the writer's claim, not a
// promise of that many bytes.
std::uint64_t ReadArchiveSectionHeader(DataReader& outer);

// The content of the section at which the outer reader stands. It never reads
// past the announced length nor past the end of the outer input (a section cut
// short simply ends early). Destroying it skips what its consumer left unread,
// so the outer reader then stands at the next section or at its end.
class ResultArchiveSectionReader : public SectionReader {
public:
  explicit ResultArchiveSectionReader(DataReader& outer);
  ~ResultArchiveSectionReader() override;
};
