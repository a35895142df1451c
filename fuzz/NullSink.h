// A data receiver that drops what it is given, for targets whose parser's
// output is not checked.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

class NullSink : public DataReceiver {
public:
  void Start() override {}
  void Receive(ConstData) override {}
  void End() override {}
};
