// Reads a stretch of an open file chunk by chunk into the caller's buffer.
// The stretch is fixed when the loop is made: bytes the file gains later are
// not read, and a file that loses bytes the loop still has to deliver raises
// FileReadingLoopEndOfFileError.
//
//   for (FileReadingLoop loop(buffer, path, 0); loop.HasChunk(); loop.Next())
//     Use(loop.Chunk());
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstdint>

namespace WindowsPlatform {
class FileReadingPath;
}

// The file ended before the bytes fixed when the loop was made.
class FileReadingLoopEndOfFileError : public DebuggableException {};

class FileReadingLoop {
public:
  // From offset up to end; the buffer and the path must outlive the loop.
  FileReadingLoop(MutableData buffer, WindowsPlatform::FileReadingPath& path, std::uint64_t offset,
                  std::uint64_t end);
  // From offset up to the file's size now.
  FileReadingLoop(MutableData buffer, WindowsPlatform::FileReadingPath& path, std::uint64_t offset);

  bool HasChunk() const noexcept { return remaining_ != 0; }
  // The bytes read last, at the start of the buffer; never empty while HasChunk.
  ConstData Chunk() const noexcept { return chunk_; }
  void Next();

private:
  void ReadChunk();

  MutableData buffer_;
  FileReader reader_;
  ConstData chunk_;
  std::uint64_t remaining_;
};
