#include "Shared/Portable/Zendrel/HTTP/ProgressMakingDataReceiver.h"

#include "Shared/Portable/Zendrel/HTTP/ProgressReceiver.h"

void ProgressMakingDataReceiver::SetTargets(DataReceiver& target, ProgressReceiver& progress,
                                            std::uint64_t total) noexcept {
  target_ = &target;
  progress_ = &progress;
  total_ = total;
}

void ProgressMakingDataReceiver::Start() {
  target_->Start();
  sent_ = 0;
  progress_->Progress(0.0);
}

void ProgressMakingDataReceiver::Receive(ConstData range) {
  target_->Receive(range);
  sent_ += range.Length();
  // An empty body announced as such is all sent at once.
  progress_->Progress(total_ == 0 ? 1.0 : static_cast<double>(sent_) / static_cast<double>(total_));
}

void ProgressMakingDataReceiver::End() { target_->End(); }
