#include "Shared/Portable/Lines/LineListMaker.h"

void LineListMaker::Start(std::uint64_t) {
  target_->clear();
  line_.Clear();
}

void LineListMaker::ReceiveText(ConstData text) { line_.Append(UTF8Ref::FromData(text)); }

void LineListMaker::Append(UTF8Ref text) { line_.Append(text); }

void LineListMaker::EndLine(LineBreakOffsets) { FinishLine(); }

void LineListMaker::End(std::uint64_t) { FinishLine(); }

void LineListMaker::FinishLine() {
  target_->emplace_back(line_.Ref());
  line_.Clear();
}
