#include "Shared/Portable/MIME/MultipartMaker.h"

#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/MIME/MultipartReceiver.h"

LineReceiver& MultipartMaker::Init(ConstData boundary, MultipartReceiver& target) noexcept {
  target_ = &target;
  current_ = nullptr;
  boundaryMaker_.Init(boundary, *this);
  return boundaryMaker_;
}

void MultipartMaker::Start(std::uint64_t offset) {
  partOpen_ = false;
  target_->Start(offset);
  current_ = &IgnoreLineReceiver::Instance();
  current_->Start(offset);
}

void MultipartMaker::Text(ConstData text) { current_->ReceiveText(text); }

void MultipartMaker::LineBreak(LineBreakOffsets lineBreak) { current_->EndLine(lineBreak); }

void MultipartMaker::Boundary(BoundaryOffsets offsets) {
  current_->End(offsets.partEnd);
  if (partOpen_) target_->EndPart(offsets.partEnd);
  current_ = &target_->Part(offsets.nextStart);
  current_->Start(offsets.nextStart);
  partOpen_ = true;
}

void MultipartMaker::CloseBoundary(BoundaryOffsets offsets) {
  current_->End(offsets.partEnd);
  if (partOpen_) {
    target_->EndPart(offsets.partEnd);
    partOpen_ = false;
  }
  current_ = &IgnoreLineReceiver::Instance();
  current_->Start(offsets.nextStart);
}

void MultipartMaker::End(std::uint64_t offset) {
  current_->End(offset);
  if (partOpen_) {
    target_->EndPart(offset);
    partOpen_ = false;
  }
  target_->End(offset);
}
