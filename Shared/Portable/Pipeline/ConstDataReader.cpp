#include "Shared/Portable/Pipeline/ConstDataReader.h"

#include "Shared/Portable/Pipeline/PipelineExceptions.h"

ConstDataReader::ConstDataReader(ConstData data) noexcept
    : cursor_(data.begin), end_(data.end), start_(data.begin) {}

void ConstDataReader::Rewind() { cursor_ = start_; }

bool ConstDataReader::AtEnd() { return !(cursor_ < end_); }

void ConstDataReader::Read(MutableData range) {
  if (range.Length() > ConstData(cursor_, end_).Length()) throw NoMoreData();
  ReadSome(range);
}

void ConstDataReader::ReadSome(MutableData& range) {
  ConstData rest(cursor_, end_);
  CopyIntoRange(rest, range);
  cursor_ = rest.begin;
}
