// Runs a DataFilter inside a push pipeline: received bytes go through the
// filter in 1024-byte pieces of output to the target, and End drains the
// filter's pending output before ending the target. The owner binds target
// and filter before Start and keeps both alive; neither is owned.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

class DataFilter;

// A filter given input and an empty 1024-byte output consumed nothing and
// wrote nothing (or Finish wrote nothing yet stays unfinished): driving it on
// would loop forever, so the stream is abandoned.
class DataFilterStalled : public DebuggableException {};

class DataFilterer : public DataReceiver {
public:
  static constexpr std::size_t ChunkSize = 1024;

  explicit DataFilterer(DataReceiver* target = nullptr, DataFilter* filter = nullptr) noexcept
      : target_(target), filter_(filter) {}

  void SetTarget(DataReceiver* target) noexcept { target_ = target; }
  void SetFilter(DataFilter* filter) noexcept { filter_ = filter; }

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  DataReceiver* target_;
  DataFilter* filter_;
};

// Start, Receive(range), End on a DataFilterer that runs the range through
// the filter into the receiver.
void ReceiveAllFiltered(DataReceiver& receiver, ConstData range, DataFilter& filter);
