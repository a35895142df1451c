#include "Shared/Portable/Files/PushBackDataReader.h"

#include <cstring>

void PushBackDataReader::PushBack(ConstData range) {
  if (range.Length() > Capacity - held_) throw PushBackBufferOverflow();
  if (range.Empty()) return;
  std::memcpy(buffer_ + held_, range.begin, range.Length());
  held_ += range.Length();
}

void PushBackDataReader::Rewind() {
  source_->Rewind();
  held_ = 0;
}

bool PushBackDataReader::HasMoreData() { return held_ != 0 || source_->HasMoreData(); }

bool PushBackDataReader::TakeHeld(MutableData& range) noexcept {
  const std::size_t taken = range.Length() < held_ ? range.Length() : held_;
  if (taken != 0) {
    std::memcpy(range.begin, buffer_, taken);
    std::memmove(buffer_, buffer_ + taken, held_ - taken);
    held_ -= taken;
    range.begin += taken;
  }
  return range.Empty();
}

void PushBackDataReader::Read(MutableData range) {
  if (!TakeHeld(range)) source_->Read(range);
}

void PushBackDataReader::ReadSome(MutableData& range) {
  if (!TakeHeld(range)) source_->ReadSome(range);
}
