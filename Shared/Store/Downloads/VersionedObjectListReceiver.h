// Reads a versioned list of objects from lines: the first line is the list's
// version in decimal, every later non-empty line one object that the Parser
// reads from its text and the Processor takes. A last line without a break
// counts. The version is kept, never compared; a first line that is not a
// number leaves it unset (nullopt) and the list is read all the same.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"
#include "Shared/Portable/Pipeline/IntegerMaker.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <string>

// Parser: a callable from UTF8Ref to an object. Processor: a callable that
// takes the object.
template <class Processor, class Parser>
class VersionedObjectListReceiver : public LineReceiver {
public:
  VersionedObjectListReceiver(Processor processor, Parser parser)
      : processor_(std::move(processor)), parser_(std::move(parser)) {}

  std::optional<std::uint32_t> Version() const noexcept {
    return version_ >= Unset ? std::nullopt : std::optional<std::uint32_t>(version_);
  }

  void Start(std::uint64_t) override {
    version_ = Unset;
    line_.clear();
    versionMaker_.SetTarget(&version_);
    current_ = &versionMaker_;
    current_->Start();
  }
  void ReceiveText(ConstData text) override { current_->Receive(text); }
  void EndLine(LineBreakOffsets) override {
    FinishLine();
    lineMaker_.SetTarget(&line_);
    current_ = &lineMaker_;
    current_->Start();
  }
  void End(std::uint64_t) override { FinishLine(); }

private:
  // Larger than any version a list may carry in 32 bits.
  static constexpr std::uint64_t Unset = std::uint64_t{1} << 32;

  void FinishLine() {
    current_->End();
    if (!line_.empty()) processor_(parser_(UTF8Ref(line_)));
    line_.clear();
  }

  Processor processor_;
  Parser parser_;
  std::uint64_t version_ = Unset;
  Uint64Maker versionMaker_;
  StringReceiver lineMaker_;
  DataReceiver* current_ = nullptr;
  std::string line_;
};
