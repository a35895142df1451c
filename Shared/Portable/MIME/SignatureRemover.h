// Stands behind the MultipartSplitter of a multipart/signed body whose
// signature is not wanted: the first part goes to the content receiver, every
// later part (the signature) is dropped. Nothing is verified, so what comes
// out is only as trustworthy as its source.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"

class SignatureRemover : public LineReceiver {
public:
  SignatureRemover() noexcept = default;
  explicit SignatureRemover(LineReceiver& content) noexcept : content_(&content) {}

  // Binds the content receiver (not owned); the next part is the first again.
  void SetTarget(LineReceiver& content) noexcept {
    content_ = &content;
    partCount_ = 0;
  }

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;

private:
  bool InFirstPart() const noexcept { return partCount_ == 1; }

  LineReceiver* content_ = nullptr;
  unsigned partCount_ = 0;
};
