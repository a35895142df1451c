#include "Shared/Portable/MIME/ContentDispositionReceiver.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"

namespace {
// "=" separates a parameter from its value; ";" is a special of the tokeniser
// itself. MIME tokens hold "." (filename=report.txt).
constexpr CharacterClass DispositionSpecials = CharacterClass().Add('=');
constexpr CharacterClass DispositionAtomCharacters = CharacterClass().Add('.');
}  // namespace

ContentDispositionReceiver::ContentDispositionReceiver() noexcept
    : StructuredFieldReceiver(DispositionSpecials, DispositionAtomCharacters) {}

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
  lastSpecial_ = ' ';
}

void ContentDispositionReceiver::Special(unsigned char c) {
  StoreParameter();
  value_ = nullptr;
  lastSpecial_ = c;
}

DataReceiver& ContentDispositionReceiver::Atom() {
  switch (lastSpecial_) {
    case ' ':
      return CollectInto(type_);
    case ';':
      return CollectInto(scratch_);
    case '=':
      return Parameter(scratch_.Ref());
    default:
      return GetIgnoreDataReceiver();
  }
}

void ContentDispositionReceiver::End() { StoreParameter(); }

DataReceiver& ContentDispositionReceiver::Parameter(UTF8Ref name) {
  StoreParameter();
  SelectValue(name);
  return CollectInto(*value_);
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

DataReceiver& ContentDispositionReceiver::CollectInto(AutoUString<UTF8>& text) {
  collector_.target = &text;
  return collector_;
}

void ContentDispositionReceiver::Collector::Start() {
  target->Clear();
}

void ContentDispositionReceiver::Collector::Receive(ConstData range) { target->Append(UTF8Ref::FromData(range)); }
