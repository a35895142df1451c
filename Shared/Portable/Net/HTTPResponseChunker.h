// Writes a body in HTTP/1.1 chunked coding: small pieces are gathered in a
// 1024-byte buffer, and a piece that does not fit goes out at once together
// with what was gathered, as one chunk of any size. End writes the rest, the
// last chunk and the empty trailer, but does not end the output.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <array>
#include <cstddef>
#include <cstdint>

class HTTPResponseChunker : public DataReceiver {
public:
  static constexpr std::size_t BufferSize = 1024;

  HTTPResponseChunker() noexcept = default;
  explicit HTTPResponseChunker(DataReceiver& output) noexcept : output_(&output) {}
  void SetOutput(DataReceiver& output) noexcept { output_ = &output; }

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  void WriteChunk(ConstData more);

  DataReceiver* output_ = nullptr;
  std::array<std::uint8_t, BufferSize> buffer_{};
  std::size_t buffered_ = 0;
};
