// Turns the lines of an RFC 822 message into MessageReceiver events: the
// header fields up to the first empty line (through a HeaderMaker), then the
// body's lines into the receiver Body returns. The empty line itself reaches
// nobody; a message without one gets an empty Body at its end.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"
#include "Shared/Portable/MIME/HeaderMaker.h"

#include <cstdint>

class MessageReceiver;

class MessageMaker : public LineReceiver {
public:
  MessageMaker() noexcept = default;
  explicit MessageMaker(MessageReceiver& target) noexcept : target_(&target) {}
  // The current receiver may be the embedded header maker.
  MessageMaker(const MessageMaker&) = delete;
  MessageMaker& operator=(const MessageMaker&) = delete;

  // Binds the receiver of the message; call before Start.
  void SetTarget(MessageReceiver& target) noexcept { target_ = &target; }

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;

private:
  MessageReceiver* target_ = nullptr;
  HeaderMaker headerMaker_;
  LineReceiver* current_ = &headerMaker_;
  bool atLineStart_ = true;
  bool inHeaders_ = true;
};
