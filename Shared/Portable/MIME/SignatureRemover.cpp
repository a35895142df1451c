#include "Shared/Portable/MIME/SignatureRemover.h"

void SignatureRemover::Start(std::uint64_t offset) {
  if (partCount_ < 2) ++partCount_;
  if (InFirstPart()) content_->Start(offset);
}

void SignatureRemover::ReceiveText(ConstData text) {
  if (InFirstPart()) content_->ReceiveText(text);
}

void SignatureRemover::EndLine(LineBreakOffsets lineBreak) {
  if (InFirstPart()) content_->EndLine(lineBreak);
}

void SignatureRemover::End(std::uint64_t offset) {
  if (InFirstPart()) content_->End(offset);
}
