#include "Shared/Portable/MIME/MultipartFormDataReceiver.h"

void MultipartFormDataReceiver::Start(std::uint64_t) { partCount_ = 0; }

LineReceiver& MultipartFormDataReceiver::Part(std::uint64_t) {
  if (partCount_ == partLimit_) throw TooManyFormDataParts();
  ++partCount_;
  parts_->push_back(std::make_unique<FormDataReceiver>(headerLimit_));
  messageMaker_.SetTarget(*parts_->back());
  return messageMaker_;
}

void MultipartFormDataReceiver::EndPart(std::uint64_t) {}

void MultipartFormDataReceiver::End(std::uint64_t) {}
