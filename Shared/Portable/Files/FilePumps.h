// Push a file, or a stretch of it, into a receiver: Start, the bytes in chunks
// of at most 4096, End. The file is opened for reading and closed again; an
// observer, when given, is told after every chunk.
#pragma once

#include <cstdint>

class DataReceiver;
class FileLocation;
class LineReceiver;
class MessageReceiver;

// Told after every chunk a pump has passed on.
class FilePumpObserver {
public:
  virtual ~FilePumpObserver() = default;
  virtual void ChunkSent() = 0;
};

// The bytes from `from` up to `to`; a file shorter than `to` raises
// FileReadingLoopEndOfFileError.
void SendFileRangeToReceiver(const FileLocation& location, DataReceiver& receiver, std::uint64_t from,
                             std::uint64_t to, FilePumpObserver* observer = nullptr);
// The bytes from offset to the end of the file as it is when the pump starts.
void SendFileToReceiver(const FileLocation& location, DataReceiver& receiver, std::uint64_t offset = 0,
                        FilePumpObserver* observer = nullptr);
// The file cut into lines (LineMaker).
void SendFileToLineReceiver(const FileLocation& location, LineReceiver& receiver, std::uint64_t offset = 0);
// The file read as one MIME message (LineMaker, then MessageMaker).
void ReadMessageFile(const FileLocation& location, MessageReceiver& receiver, std::uint64_t offset = 0);
