// Decodes the base64 body lines of a MIME part into bytes for a DataReceiver.
// Line breaks are ignored, so text split across lines decodes as one string;
// bytes outside the alphabet are skipped and the bits of a final incomplete
// group are dropped. Set the target before Start.
#pragma once

#include "Shared/Portable/Codecs/Base64Decoder.h"
#include "Shared/Portable/Lines/LineReceiver.h"

#include <cstddef>
#include <cstdint>

class DataReceiver;

class Base64DecodingDataMaker : public LineReceiver {
public:
  // Decoded bytes reach the target in chunks of at most this many.
  static constexpr std::size_t ChunkCapacity = 80;

  Base64DecodingDataMaker() noexcept = default;
  explicit Base64DecodingDataMaker(DataReceiver& target) noexcept : target_(&target) {}

  void SetTarget(DataReceiver& target) noexcept { target_ = &target; }

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;

private:
  Base64Decoder decoder_;
  DataReceiver* target_ = nullptr;
};
