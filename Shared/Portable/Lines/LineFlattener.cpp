#include "Shared/Portable/Lines/LineFlattener.h"

#include "Shared/Portable/Pipeline/DataReceiver.h"

void LineFlattener::Init(ConstData separator, DataReceiver& target) noexcept {
  separator_ = separator;
  target_ = &target;
}

void LineFlattener::Start(std::uint64_t) { target_->Start(); }

void LineFlattener::ReceiveText(ConstData text) { target_->Receive(text); }

void LineFlattener::EndLine(LineBreakOffsets) { target_->Receive(separator_); }

void LineFlattener::End(std::uint64_t) {
  DataReceiver* const target = target_;
  target_ = nullptr;
  target->End();
}
