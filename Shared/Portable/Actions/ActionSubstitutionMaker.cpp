#include "Shared/Portable/Actions/ActionSubstitutionMaker.h"

#include "Shared/Portable/Actions/ActionSubstitutionReceiver.h"

#include <cstring>

void ActionSubstitutionMaker::Start(std::uint64_t offset) {
  Reset();
  target_->Start(offset);
}

void ActionSubstitutionMaker::ReceiveText(ConstData text) {
  const std::uint8_t* at = text.begin;
  const std::uint8_t* const end = text.begin + text.Length();
  while (at < end) {
    const std::uint8_t* pieceStart = at;
    if (delimiterPending_) {
      delimiterPending_ = false;
      if (*at == delimiter_) {
        // The second brace of a pair is literal: it opens the next piece and
        // is not looked at again.
        ++at;
      } else {
        SettleDelimiter();
      }
    }
    const void* const found = std::memchr(at, delimiter_, static_cast<std::size_t>(end - at));
    const std::uint8_t* const pieceEnd = found != nullptr ? static_cast<const std::uint8_t*>(found) : end;
    if (pieceEnd != pieceStart) target_->Text(ConstData(pieceStart, pieceEnd));
    if (found == nullptr) break;
    delimiterPending_ = true;
    at = pieceEnd + 1;
  }
}

void ActionSubstitutionMaker::EndLine(LineBreakOffsets lineBreak) {
  if (delimiterPending_) SettleDelimiter();
  Reset();
  target_->EndLine(lineBreak);
}

void ActionSubstitutionMaker::End(std::uint64_t offset) {
  if (delimiterPending_) SettleDelimiter();
  Reset();
  target_->End(offset);
}

void ActionSubstitutionMaker::Reset() noexcept {
  delimiterPending_ = false;
  delimiter_ = '{';
}

void ActionSubstitutionMaker::SettleDelimiter() {
  delimiterPending_ = false;
  if (delimiter_ == '{') {
    delimiter_ = '}';
    target_->BeginSubstitution();
  } else {
    delimiter_ = '{';
    target_->EndSubstitution();
  }
}
