#include "Shared/Portable/MIME/ManyVersionMaker.h"

void ManyVersionMaker::Start() {
  value_ = ManyVersion();
  index_ = 0;
  counter_ = 0;
}

void ManyVersionMaker::Receive(ConstData range) {
  for (const std::uint8_t* p = range.begin; p < range.end; ++p) {
    const std::uint8_t c = *p;
    if (c >= '0' && c <= '9') {
      counter_ = counter_ * 10 + (c - '0');
      if (counter_ > 0xFFFFFFFFu) throw InvalidManyVersionText();
    } else if (c == ',') {
      if (index_ + 1 >= ManyVersion::MaximumCounters) throw InvalidManyVersionText();
      if (counter_ != 0) value_.SetCounter(index_, static_cast<std::uint32_t>(counter_));
      ++index_;
      counter_ = 0;
    } else if (c != ' ' && c != '\t') {
      throw InvalidManyVersionText();
    }
  }
}

void ManyVersionMaker::End() {
  if (counter_ != 0) value_.SetCounter(index_, static_cast<std::uint32_t>(counter_));
  if (target_ != nullptr) *target_ = value_;
}
