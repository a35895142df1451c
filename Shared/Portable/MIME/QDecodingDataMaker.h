// Decodes the "Q" encoding of an encoded header word: "_" is a space, "=" and
// two hex digits (either case) the byte they encode; a malformed escape passes
// on as it stands. An escape cut between chunks decodes the same.
#pragma once

#include "Shared/Portable/MIME/PendingEscape.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstddef>
#include <cstdint>

class QDecodingDataMaker : public DataReceiver {
public:
  QDecodingDataMaker() noexcept = default;
  explicit QDecodingDataMaker(DataReceiver& target) noexcept : target_(&target) {}

  // The receiver of the decoded bytes; set it before Start.
  void SetTarget(DataReceiver& target) noexcept { target_ = &target; }

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  void PassPending();

  DataReceiver* target_ = nullptr;
  PendingEscape pending_;
};
