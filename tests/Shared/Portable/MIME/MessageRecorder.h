// A MessageReceiver that writes every event it gets into one text: "S0" for
// Start(0), "H3<subject>" for Header(3, "subject"), "{v}" for each value
// piece (and "!" when the value stream ends), "/H9" for EndHeader(9), "B11"
// for Body(11), then the body's line events as LineRecorder writes them, and
// "M20" for End(20). MergePieces joins pieces split differently.
#pragma once

#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "tests/Shared/Portable/Lines/LineRecorder.h"

#include <string>

class MessageRecorder : public MessageReceiver {
public:
  void Start(std::uint64_t offset) override { log += "S" + std::to_string(offset); }
  DataReceiver& Header(std::uint64_t offset, ConstData name) override {
    log += "H" + std::to_string(offset) + "<" + std::string(name.View()) + ">";
    return value_;
  }
  void EndHeader(std::uint64_t offset) override { log += "/H" + std::to_string(offset); }
  LineReceiver& Body(std::uint64_t offset) override {
    log += "B" + std::to_string(offset);
    body_.log.clear();
    return body_;
  }
  void End(std::uint64_t offset) override {
    log += body_.log;
    body_.log.clear();
    log += "M" + std::to_string(offset);
  }

  std::string log;

private:
  class ValueRecorder : public DataReceiver {
  public:
    explicit ValueRecorder(std::string& log) : log_(log) {}
    void Start() override {}
    void Receive(ConstData range) override {
      if (range.Empty()) return;
      log_ += "{";
      log_ += range.View();
      log_ += "}";
    }
    void End() override { log_ += "!"; }

  private:
    std::string& log_;
  };

  ValueRecorder value_{log};
  LineRecorder body_;
};

// Joins adjacent value pieces "{a}{b}" as MergePieces joins line pieces.
inline std::string MergeValuePieces(const std::string& log) {
  std::string merged;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i] == '}' && i + 1 < log.size() && log[i + 1] == '{') {
      ++i;
      continue;
    }
    merged += log[i];
  }
  return MergePieces(merged);
}
