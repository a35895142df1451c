// Reads the next length bytes of a source as a stream of their own: it ends
// after them even when the source goes on, or earlier when the source ends.
// The source is not owned.
#pragma once

#include "Shared/Portable/Pipeline/DataReader.h"

#include <cstdint>

class SectionReader : public DataReader {
public:
  SectionReader(DataReader& source, std::uint64_t length) noexcept
      : length_(length), remaining_(length), source_(&source) {}

  // Rewinds the source itself and counts the whole length again.
  void Rewind() override;
  bool AtEnd() override;
  void ReadSome(MutableData& range) override;

private:
  std::uint64_t length_;
  std::uint64_t remaining_;
  DataReader* source_;
};
