#include "Shared/Portable/MIME/QDecodingDataMaker.h"

#include <algorithm>

void QDecodingDataMaker::Start() {
  pending_.Clear();
  target_->Start();
}

void QDecodingDataMaker::PassPending() {
  target_->Receive(pending_.Bytes());
  pending_.Clear();
}

void QDecodingDataMaker::Receive(ConstData range) {
  std::uint8_t byte = 0;
  switch (pending_.Complete(range, byte)) {
    case PendingEscape::Completion::Decoded:
      target_->Receive(ConstData(&byte, 1));
      break;
    case PendingEscape::Completion::Unmatched:
      PassPending();
      break;
    case PendingEscape::Completion::Nothing:
    case PendingEscape::Completion::StillPending:
      break;
  }
  // An escape cut off at the end may be completed by the next chunk.
  pending_.HoldTrailing(range);
  while (!range.Empty()) {
    const std::uint8_t* escape = FindHexEscape(range);
    const std::uint8_t* next = std::find(range.begin, escape, '_');
    if (next != range.begin) target_->Receive(ConstData(range.begin, next));
    if (next == range.end) return;
    if (*next == '_') {
      target_->Receive(ConstData(" "));
      range.begin = next + 1;
    } else {
      byte = DecodeHexEscape(next[1], next[2]);
      target_->Receive(ConstData(&byte, 1));
      range.begin = next + 3;
    }
  }
}

void QDecodingDataMaker::End() {
  if (!pending_.Empty()) PassPending();
  target_->End();
}
