// Test receiver that logs each call as text: "S", "R:<bytes>", "E". It can be
// told to throw from Receive, to show where a chain stops.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <stdexcept>
#include <string>
#include <vector>

class RecordingReceiver : public DataReceiver {
public:
  struct Failure : std::runtime_error {
    Failure() : std::runtime_error("receiver failed") {}
  };

  void Start() override { calls.push_back("S"); }
  void Receive(ConstData range) override {
    if (failOnReceive) throw Failure();
    calls.push_back("R:" + std::string(range.View()));
  }
  void End() override { calls.push_back("E"); }

  std::vector<std::string> calls;
  bool failOnReceive = false;
};
