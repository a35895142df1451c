// A LineReceiver that writes every call it gets into one text, so a test can
// compare a whole stream at once: "S0" for Start(0), "[ab]" for a text piece,
// "|1-3" for a break at offsets 1 to 3, "E4" for End(4).
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"

#include <string>

class LineRecorder : public LineReceiver {
public:
  void Start(std::uint64_t offset) override { log += "S" + std::to_string(offset); }
  void ReceiveText(ConstData text) override {
    log += "[";
    log += text.View();
    log += "]";
  }
  void EndLine(LineBreakOffsets lineBreak) override {
    log += "|" + std::to_string(lineBreak.begin) + "-" + std::to_string(lineBreak.end);
  }
  void End(std::uint64_t offset) override { log += "E" + std::to_string(offset); }

  std::string log;
};

// The same log with adjacent text pieces of one line merged, for comparing
// streams that were split differently.
inline std::string MergePieces(const std::string& log) {
  std::string merged;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i] == ']' && i + 1 < log.size() && log[i + 1] == '[') {
      ++i;
      continue;
    }
    merged += log[i];
  }
  return merged;
}
