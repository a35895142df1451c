#include "Shared/Portable/MIME/MultipartSplitter.h"

#include "Shared/Portable/Lines/IgnoreLineReceiver.h"

MultipartSplitter::MultipartSplitter() noexcept { router_.current = &IgnoreLineReceiver::Instance(); }

MultipartSplitter::MultipartSplitter(LineReceiver& partTarget, ConstData boundary) noexcept : MultipartSplitter() {
  Set(partTarget, boundary);
}

void MultipartSplitter::Set(LineReceiver& partTarget, ConstData boundary) noexcept {
  router_.partTarget = &partTarget;
  boundaryMaker_.Init(boundary, router_);
}

void MultipartSplitter::Start(std::uint64_t offset) { boundaryMaker_.Start(offset); }
void MultipartSplitter::ReceiveText(ConstData text) { boundaryMaker_.ReceiveText(text); }
void MultipartSplitter::EndLine(LineBreakOffsets lineBreak) { boundaryMaker_.EndLine(lineBreak); }
void MultipartSplitter::End(std::uint64_t offset) { boundaryMaker_.End(offset); }

void MultipartSplitter::PartRouter::Start(std::uint64_t offset) {
  (void)offset;
  current = &IgnoreLineReceiver::Instance();
}

void MultipartSplitter::PartRouter::Text(ConstData text) { current->ReceiveText(text); }
void MultipartSplitter::PartRouter::LineBreak(LineBreakOffsets lineBreak) { current->EndLine(lineBreak); }

void MultipartSplitter::PartRouter::Boundary(BoundaryOffsets offsets) {
  current->End(offsets.partEnd);
  current = partTarget;
  current->Start(offsets.nextStart);
}

void MultipartSplitter::PartRouter::CloseBoundary(BoundaryOffsets offsets) {
  current->End(offsets.partEnd);
  current = &IgnoreLineReceiver::Instance();
}

void MultipartSplitter::PartRouter::End(std::uint64_t offset) { current->End(offset); }
