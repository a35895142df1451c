#include "Shared/Portable/MIME/MessageMaker.h"

#include "Shared/Portable/MIME/MessageReceiver.h"

void MessageMaker::Start(std::uint64_t offset) {
  headerMaker_.SetTarget(*target_);
  atLineStart_ = true;
  inHeaders_ = true;
  current_ = &headerMaker_;
  target_->Start(offset);
  headerMaker_.Start(offset);
}

void MessageMaker::ReceiveText(ConstData text) {
  current_->ReceiveText(text);
  atLineStart_ = false;
}

void MessageMaker::EndLine(LineBreakOffsets lineBreak) {
  if (atLineStart_ && inHeaders_) {
    // The empty line ends the header section and reaches nobody.
    headerMaker_.End(lineBreak.begin);
    inHeaders_ = false;
    current_ = &target_->Body(lineBreak.end);
    current_->Start(lineBreak.end);
  } else {
    current_->EndLine(lineBreak);
  }
  atLineStart_ = true;
}

void MessageMaker::End(std::uint64_t offset) {
  current_->End(offset);
  if (inHeaders_) {
    LineReceiver& body = target_->Body(offset);
    body.Start(offset);
    body.End(offset);
  }
  target_->End(offset);
}
