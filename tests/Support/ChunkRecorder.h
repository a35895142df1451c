// A text receiver for tests of escaping stages: records each call, and for
// each piece whether it lay inside the source text (a slice passed on without
// copying) or came from elsewhere (an escape the stage wrote).
#pragma once

#include "Shared/Portable/Text/UTextReceiver.h"

#include <string>
#include <string_view>
#include <vector>

class ChunkRecorder : public UTextReceiver<UTF8> {
public:
  explicit ChunkRecorder(std::string_view source) : source_(source) {}
  void Start(const void*) override { events.push_back("start"); }
  void Receive(UTF8Ref text) override {
    const bool inSource = text.begin >= source_.data() && text.begin < source_.data() + source_.size();
    events.push_back((inSource ? "slice:" : "escape:") + text.ToStdString());
  }
  void End() override { events.push_back("end"); }
  std::vector<std::string> events;

private:
  std::string_view source_;
};
