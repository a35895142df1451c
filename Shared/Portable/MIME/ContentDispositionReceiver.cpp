#include "Shared/Portable/MIME/ContentDispositionReceiver.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"

namespace {
// "=" separates a parameter from its value; ";" and "." are specials of the
// tokeniser itself.
constexpr CharacterClass DispositionSpecials = CharacterClass().Add('=');
}  // namespace

ContentDispositionReceiver::ContentDispositionReceiver() noexcept : StructuredFieldReceiver(DispositionSpecials) {}

void ContentDispositionReceiver::Start() {
  fileName_.Clear();
  name_.Clear();
  type_.Clear();
  parameters_.clear();
  parameterName_.Clear();
  scratch_.Clear();
  otherValue_.Clear();
  value_ = nullptr;
  otherPending_ = false;
  valueContinues_ = false;
  lastSpecial_ = ' ';
}

void ContentDispositionReceiver::Special(unsigned char c) {
  if (c == '.' && lastSpecial_ == '=') {
    // The tokeniser splits atoms at ".", but a value token may hold it
    // (filename=report.txt): the dot and the next word extend the value.
    if (value_ == nullptr) SelectValue(scratch_.Ref());
    value_->Append('.');
    valueContinues_ = true;
    return;
  }
  StoreParameter();
  value_ = nullptr;
  valueContinues_ = false;
  lastSpecial_ = c;
}

DataReceiver& ContentDispositionReceiver::Word() {
  switch (lastSpecial_) {
    case ' ':
      return CollectInto(type_, false);
    case ';':
      return CollectInto(scratch_, false);
    case '=':
      if (valueContinues_) {
        valueContinues_ = false;
        return CollectInto(*value_, true);
      }
      return Parameter(scratch_.Ref());
    default:
      return GetIgnoreDataReceiver();
  }
}

void ContentDispositionReceiver::End() { StoreParameter(); }

DataReceiver& ContentDispositionReceiver::Parameter(UTF8Ref name) {
  StoreParameter();
  SelectValue(name);
  return CollectInto(*value_, false);
}

void ContentDispositionReceiver::SelectValue(UTF8Ref name) {
  if (name == UTF8Ref("filename")) {
    value_ = &fileName_;
  } else if (name == UTF8Ref("name")) {
    value_ = &name_;
  } else {
    parameterName_.Assign(name);
    value_ = &otherValue_;
    otherPending_ = true;
  }
  value_->Clear();
}

void ContentDispositionReceiver::StoreParameter() {
  if (!otherPending_) return;
  otherPending_ = false;
  parameters_.insert_or_assign(CopiedUString<UTF8>(parameterName_), CopiedUString<UTF8>(otherValue_));
}

DataReceiver& ContentDispositionReceiver::CollectInto(AutoUString<UTF8>& text, bool append) {
  collector_.target = &text;
  collector_.append = append;
  return collector_;
}

void ContentDispositionReceiver::Collector::Start() {
  if (!append) target->Clear();
}

void ContentDispositionReceiver::Collector::Receive(ConstData range) { target->Append(UTF8Ref::FromData(range)); }
