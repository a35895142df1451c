#include "Shared/Portable/MIME/HeaderMaker.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"

HeaderMaker::HeaderMaker() noexcept : value_(&GetIgnoreDataReceiver()) {}

void HeaderMaker::Start(std::uint64_t offset) {
  nameLength_ = 0;
  value_ = &GetIgnoreDataReceiver();
  lastBreak_ = {offset, offset};
  fieldOpen_ = false;
  state_ = State::LineStart;
}

void HeaderMaker::ReceiveText(ConstData text) {
  const CaseTable& lower = LowerCaseTable();
  const std::uint8_t* p = text.begin;
  while (p < text.end) {
    switch (state_) {
      case State::LineStart:
        if (*p == ' ' || *p == '\t') {
          // A continuation line: its break and leading blanks become one space.
          value_->Receive(ConstData(" "));
          state_ = State::SkippingBlanks;
          break;
        }
        {
          DataReceiver* value = value_;
          value_ = &GetIgnoreDataReceiver();
          value->End();
        }
        nameLength_ = 0;
        state_ = State::Name;
        if (fieldOpen_) {
          fieldOpen_ = false;
          target_->EndHeader(lastBreak_.begin);
        }
        break;
      case State::Name:
        for (; p < text.end && *p != ':'; ++p) {
          if (nameLength_ < NameCapacity) name_[nameLength_++] = static_cast<char>(lower[*p]);
        }
        if (p == text.end) break;
        ++p;  // the colon
        state_ = State::SkippingBlanks;
        // A full buffer means the name was cut: such a field is not reported.
        if (nameLength_ < NameCapacity) {
          value_ = &target_->Header(lastBreak_.end, ConstData(name_, nameLength_));
          fieldOpen_ = true;
          value_->Start();
        }
        break;
      case State::SkippingBlanks:
        while (p < text.end && (*p == ' ' || *p == '\t')) ++p;
        if (p < text.end) state_ = State::Value;
        break;
      case State::Value:
        value_->Receive(ConstData(p, text.end));
        p = text.end;
        break;
    }
  }
}

void HeaderMaker::EndLine(LineBreakOffsets lineBreak) {
  lastBreak_ = lineBreak;
  state_ = State::LineStart;
}

void HeaderMaker::End(std::uint64_t offset) {
  DataReceiver* value = value_;
  value_ = &GetIgnoreDataReceiver();
  value->End();
  if (fieldOpen_) {
    fieldOpen_ = false;
    // Ended right after a break: the field's last line ends where that break begins.
    target_->EndHeader(offset == lastBreak_.end ? lastBreak_.begin : offset);
  }
}
