// Reads the content of a compressed ("##SC001") file, from a file or from any
// DataReader. Attaching reads and checks the 12-byte head; the check value is
// not verified. Data from outside gets an untrusted byte limit: once the head
// and the inflated bytes (counted up to 1024 bytes ahead of the caller) pass
// it, the next ReadSome raises UntrustedByteLimitExceeded.
#pragma once

#include "Shared/Portable/Pipeline/DataReader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class FileReader;
class ZlibDecompressor;

namespace WindowsPlatform {
class FileReadingPath;
}

class CompressedFileReader : public DataReader {
public:
  CompressedFileReader();
  // Open.
  explicit CompressedFileReader(WindowsPlatform::FileReadingPath& path);
  CompressedFileReader(const CompressedFileReader&) = delete;
  CompressedFileReader& operator=(const CompressedFileReader&) = delete;
  ~CompressedFileReader() override;

  // Set before attaching; 0, the default, means no limit.
  void SetUntrustedByteLimit(std::uint64_t limit) noexcept { untrustedByteLimit_ = limit; }

  // Attaches a reader of its own over the open file (which must outlive it).
  void Open(WindowsPlatform::FileReadingPath& path);
  // Attaches the source (not owned). Another head raises
  // FileStartingBytesNotRecognized, fewer than 12 bytes NoMoreData.
  void Open(DataReader& source);

  // Back to the start of the content: the source is rewound and the head read
  // again.
  void Rewind() override;
  bool AtEnd() override;
  // A corrupt or cut-off zlib stream raises ZlibError.
  void ReadSome(MutableData& range) override;

private:
  void Attach();
  // Inflates into the target while it has room and the stream goes on.
  void Fill(MutableData& target);
  void RefillLookAhead();

  std::unique_ptr<ZlibDecompressor> decompressor_;
  std::unique_ptr<FileReader> fileReader_;
  std::vector<std::uint8_t> input_;
  const std::uint8_t* inputBegin_ = nullptr;
  const std::uint8_t* inputEnd_ = nullptr;
  std::array<std::uint8_t, 1024> lookAhead_{};
  std::size_t lookAheadBegin_ = 0;
  std::size_t lookAheadEnd_ = 0;
  std::uint64_t untrustedByteLimit_ = 0;
  std::uint64_t byteCount_ = 0;
  DataReader* source_ = nullptr;
};
