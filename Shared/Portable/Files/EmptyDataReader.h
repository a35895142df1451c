// A DataReader without data: it is always at its end, and reading anything
// but an empty range raises NoMoreData. GetEmptyDataReader gives the one
// instance every caller may share (it has no state).
#pragma once

#include "Shared/Portable/Pipeline/DataReader.h"

class EmptyDataReader : public DataReader {
public:
  void Rewind() override {}
  bool AtEnd() override { return true; }
  bool HasMoreData() override { return false; }
  void ReadSome(MutableData&) override {}
};

EmptyDataReader& GetEmptyDataReader() noexcept;
