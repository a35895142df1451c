#include "Shared/Portable/Codecs/Base64Decoder.h"

#include <array>

namespace {

constexpr std::uint8_t NotInAlphabet = 0xff;

constexpr std::array<std::uint8_t, 256> MakeDecodingTable() {
  constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::array<std::uint8_t, 256> table{};
  table.fill(NotInAlphabet);
  for (std::uint8_t value = 0; value < 64; ++value) table[static_cast<unsigned char>(alphabet[value])] = value;
  return table;
}

constexpr std::array<std::uint8_t, 256> DecodingTable = MakeDecodingTable();

}  // namespace

void Base64Decoder::Filter(ConstData& input, MutableData& output) {
  // Fewer than 8 bits are held between calls, so one character writes at most
  // one byte: stopping while the output is full never loses one.
  while (!output.Empty() && !input.Empty()) {
    const std::uint8_t value = DecodingTable[*input.begin++];
    if (value == NotInAlphabet) continue;
    bits_ = (bits_ << 6) | value;
    bitCount_ = static_cast<std::uint8_t>(bitCount_ + 6);
    if (bitCount_ >= 8) {
      bitCount_ = static_cast<std::uint8_t>(bitCount_ - 8);
      *output.begin++ = static_cast<std::uint8_t>(bits_ >> bitCount_);
      bits_ &= (1u << bitCount_) - 1;
    }
  }
}

std::vector<std::uint8_t> Base64DecodeBytes(UTF8Ref text) {
  // Each byte takes at least 8 bits of 6-bit characters, so 3 bytes per 4
  // characters (and 2 for a short rest) always suffice.
  std::vector<std::uint8_t> bytes(text.Length() / 4 * 3 + 2);
  ConstData input = text.AsData();
  MutableData output(bytes.data(), bytes.size());
  Base64Decoder decoder;
  decoder.Filter(input, output);
  bytes.resize(static_cast<std::size_t>(output.begin - bytes.data()));
  return bytes;
}
