#include "Shared/Portable/MIME/SignatureSplitter.h"

#include "Shared/Portable/Pipeline/DataReceiver.h"

void SignatureSplitter::Set(LineReceiver& content, DataReceiver& digest, LineReceiver& signature) noexcept {
  content_ = &content;
  digest_ = &digest;
  signature_ = &signature;
  firstPart_ = true;
}

void SignatureSplitter::Start(std::uint64_t offset) {
  if (!firstPart_) {
    signature_->Start(offset);
    return;
  }
  firstStart_ = offset;
  firstEnd_ = offset;
  content_->Start(offset);
  digest_->Start();
}

void SignatureSplitter::ReceiveText(ConstData text) {
  if (!firstPart_) {
    signature_->ReceiveText(text);
    return;
  }
  content_->ReceiveText(text);
  digest_->Receive(text);
}

void SignatureSplitter::EndLine(LineBreakOffsets lineBreak) {
  if (!firstPart_) {
    signature_->EndLine(lineBreak);
    return;
  }
  content_->EndLine(lineBreak);
  // The signer digested CR LF whatever break the message arrived with.
  digest_->Receive(ConstData("\r\n"));
}

void SignatureSplitter::End(std::uint64_t offset) {
  if (!firstPart_) {
    signature_->End(offset);
    return;
  }
  content_->End(offset);
  digest_->End();
  firstEnd_ = offset;
  firstPart_ = false;
}
