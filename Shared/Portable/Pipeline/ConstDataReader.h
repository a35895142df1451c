// Reads one byte range that someone else owns; the range must outlive the
// reader. Read is all or nothing: when fewer bytes remain than asked it raises
// NoMoreData and leaves the cursor where it was.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Pipeline/DataReader.h"

#include <cstdint>

class ConstDataReader : public DataReader {
public:
  explicit ConstDataReader(ConstData data) noexcept;

  void Rewind() override;
  bool AtEnd() override;
  void Read(MutableData range) override;
  void ReadSome(MutableData& range) override;

private:
  const std::uint8_t* cursor_;
  const std::uint8_t* end_;
  const std::uint8_t* start_;
};
