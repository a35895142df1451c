#include "Shared/Portable/Archives/SectionReader.h"

void SectionReader::Rewind() {
  source_->Rewind();
  remaining_ = length_;
}

bool SectionReader::AtEnd() { return remaining_ == 0 || source_->AtEnd(); }

void SectionReader::ReadSome(MutableData& range) {
  MutableData section = range;
  if (section.Length() > remaining_) section.end = section.begin + remaining_;
  source_->ReadSome(section);
  remaining_ -= static_cast<std::uint64_t>(section.begin - range.begin);
  range.begin = section.begin;
}
