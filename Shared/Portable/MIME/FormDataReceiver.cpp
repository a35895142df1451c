#include "Shared/Portable/MIME/FormDataReceiver.h"

#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"

#include <string_view>

FormDataReceiver::FormDataReceiver(std::uint64_t headerLimit) noexcept : headerLimit_(headerLimit) {}

void FormDataReceiver::Start(std::uint64_t offset) { partStart_ = offset; }

DataReceiver& FormDataReceiver::Header(std::uint64_t offset, ConstData name) {
  CheckHeaderSize(offset);
  const std::string_view n = name.View();
  if (n == "content-disposition") return Bound(offset, ParseInto(disposition_));
  if (n == "content-type") return Bound(offset, ParseInto(contentType_));
  return Bound(offset, GetIgnoreDataReceiver());
}

void FormDataReceiver::EndHeader(std::uint64_t) {}

LineReceiver& FormDataReceiver::Body(std::uint64_t offset) {
  CheckHeaderSize(offset);
  dataStart_ = offset;
  dataEnd_ = offset;
  return IgnoreLineReceiver::Instance();
}

void FormDataReceiver::End(std::uint64_t offset) { dataEnd_ = offset; }

void FormDataReceiver::CheckHeaderSize(std::uint64_t offset) const {
  if (offset - partStart_ > headerLimit_) throw FormDataHeaderTooLarge();
}

DataReceiver& FormDataReceiver::ParseInto(StructuredFieldReceiver& receiver) {
  fieldMaker_.SetTarget(receiver);
  return fieldMaker_;
}

DataReceiver& FormDataReceiver::Bound(std::uint64_t offset, DataReceiver& value) {
  boundedValue_.target = &value;
  // The value lies within the header section after the field's first byte.
  boundedValue_.room = headerLimit_ - (offset - partStart_);
  return boundedValue_;
}

void FormDataReceiver::BoundedValue::Start() { target->Start(); }

void FormDataReceiver::BoundedValue::Receive(ConstData range) {
  if (range.Length() > room) throw FormDataHeaderTooLarge();
  room -= range.Length();
  target->Receive(range);
}

void FormDataReceiver::BoundedValue::End() { target->End(); }
