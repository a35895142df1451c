// The resumable codec interface. Filter converts as much of the input as fits
// into the output, advancing both begins, and keeps whatever state a split
// input needs; Finish writes what is pending at the end of the input and may
// need several calls with fresh output until IsFinished. A codec never
// allocates; DataFilterer runs one inside a push pipeline.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

class DataFilter {
public:
  virtual ~DataFilter() = default;
  // The base copies as many bytes as fit.
  virtual void Filter(ConstData& input, MutableData& output);
  virtual bool IsFinished() { return true; }
  virtual void Finish(MutableData& output) { (void)output; }
};
