#include "Shared/Portable/Archives/ChecksumReceiver.h"

#include <array>

namespace {

constexpr std::uint32_t Polynomial = 0x04C11DB7;

// Entry i is the register after i, in the top byte, has been shifted through
// eight steps; built at compile time, so it is complete before any use.
constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t value = i << 24;
    for (int bit = 0; bit < 8; ++bit) value = (value & 0x80000000u) != 0 ? (value << 1) ^ Polynomial : value << 1;
    table[i] = value;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> Table = MakeTable();

}  // namespace

void ChecksumReceiver::Start() { register_ = 0xFFFFFFFF; }

void ChecksumReceiver::Receive(ConstData range) {
  std::uint32_t value = register_;
  for (const std::uint8_t* byte = range.begin; byte < range.end; ++byte)
    value = (value << 8) ^ Table[((value >> 24) ^ *byte) & 0xFF];
  register_ = value;
}

void ChecksumReceiver::End() {}
