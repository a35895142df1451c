// A DataReceiver that keeps what it receives: the bytes joined, the size of
// each chunk, and how many streams were started and ended.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstddef>
#include <string>
#include <vector>

class ByteRecorder : public DataReceiver {
public:
  void Start() override { ++starts; }
  void Receive(ConstData range) override {
    data.append(range.View());
    chunkSizes.push_back(range.Length());
  }
  void End() override { ++ends; }

  std::string data;
  std::vector<std::size_t> chunkSizes;
  int starts = 0;
  int ends = 0;
};
