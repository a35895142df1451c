// Stands behind the MultipartSplitter of a multipart/signed body. The first
// part goes to the content receiver and, in its canonical form, to the digest
// sink: its bytes from the first header byte to the end of its last line,
// every line break written as CR LF and none after the last line, which is
// the form a signature covers. Every later part goes to the signature
// receiver as a Start ... End sequence of its own.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"

#include <cstdint>

class DataReceiver;

class SignatureSplitter : public LineReceiver {
public:
  SignatureSplitter() noexcept = default;
  SignatureSplitter(LineReceiver& content, DataReceiver& digest, LineReceiver& signature) noexcept {
    Set(content, digest, signature);
  }

  // Binds the three receivers (none owned); the next part is the first again.
  void Set(LineReceiver& content, DataReceiver& digest, LineReceiver& signature) noexcept;

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;

  // Where the first part begins and ends in the underlying stream, once it
  // has ended.
  std::uint64_t FirstPartStart() const noexcept { return firstStart_; }
  std::uint64_t FirstPartEnd() const noexcept { return firstEnd_; }

private:
  LineReceiver* content_ = nullptr;
  DataReceiver* digest_ = nullptr;
  LineReceiver* signature_ = nullptr;
  bool firstPart_ = true;
  std::uint64_t firstStart_ = 0;
  std::uint64_t firstEnd_ = 0;
};
