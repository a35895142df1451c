// The running check value of the compressed and stored file formats:
// CRC-32/BZIP2 (polynomial 0x04C11DB7, bits taken most significant first,
// register started at all ones and complemented at the end). The check value
// of "123456789" is 0xFC891918 and that of empty content 0.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstdint>

class ChecksumReceiver : public DataReceiver {
public:
  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

  // The register itself; the check value is its complement.
  std::uint32_t Register() const noexcept { return register_; }
  std::uint32_t CheckValue() const noexcept { return ~register_; }

private:
  std::uint32_t register_ = 0xFFFFFFFF;
};
