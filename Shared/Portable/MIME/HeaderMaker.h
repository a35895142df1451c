// Turns the lines of a header section into MessageReceiver header events:
// Header with the name lower-cased, the value (white space after the colon
// skipped, each continuation line joined by one space) streamed into the
// receiver it returns, then EndHeader. A line without a colon, and a name of
// 48 bytes or more, produce no field. Line breaks reach nobody.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"

#include <cstddef>
#include <cstdint>

class DataReceiver;
class MessageReceiver;

class HeaderMaker : public LineReceiver {
public:
  static constexpr std::size_t NameCapacity = 48;

  HeaderMaker() noexcept;

  // Binds the receiver of the fields; call before Start.
  void SetTarget(MessageReceiver& target) noexcept { target_ = &target; }

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  // Ends the last field: its EndHeader lies where its last line's text ends.
  void End(std::uint64_t offset) override;

private:
  enum class State : std::uint8_t { LineStart, Name, SkippingBlanks, Value };

  MessageReceiver* target_ = nullptr;
  char name_[NameCapacity] = {};
  std::size_t nameLength_ = 0;
  DataReceiver* value_;
  LineBreakOffsets lastBreak_;
  bool fieldOpen_ = false;
  State state_ = State::LineStart;
};
