// A DataReader that lets its caller give bytes back: pushed-back bytes are
// read again, in the order they were pushed, before the source's next bytes.
// It holds at most 1024 pushed-back bytes; more raise PushBackBufferOverflow.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/DataReader.h"

#include <cstddef>
#include <cstdint>

// More bytes were pushed back than the buffer holds.
class PushBackBufferOverflow : public DebuggableException {};

class PushBackDataReader : public DataReader {
public:
  static constexpr std::size_t Capacity = 1024;

  // The source is not owned and must outlive the reader.
  explicit PushBackDataReader(DataReader& source) noexcept : source_(&source) {}

  // Appends the bytes after those already held; nothing is taken when they
  // do not all fit.
  void PushBack(ConstData range);
  std::size_t HeldBytes() const noexcept { return held_; }

  // The source's Rewind; held bytes are dropped.
  void Rewind() override;
  bool AtEnd() override { return !HasMoreData(); }
  bool HasMoreData() override;
  // Held bytes first, then the source's exact Read for the rest.
  void Read(MutableData range) override;
  void ReadSome(MutableData& range) override;

private:
  // Copies held bytes to the range and advances it; false when the range
  // still wants more.
  bool TakeHeld(MutableData& range) noexcept;

  DataReader* source_;
  std::uint8_t buffer_[Capacity];
  std::size_t held_ = 0;
};
