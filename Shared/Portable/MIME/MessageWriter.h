// Writes MessageReceiver events as the lines of an RFC 822 message: each field
// as its name, ": " and its value, then an empty line, then the body's lines.
// Every line break inside a header value (CR, LF, CR LF or LF CR) becomes a
// break and a TAB, a folded continuation line, so a value can never end the
// header section early. Set the output before Start.
#pragma once

#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/Lines/LineReceiver.h"
#include "Shared/Portable/MIME/MessageReceiver.h"

#include <cstdint>

// Forwards a header value's lines; each break is followed by a TAB.
class HeaderLineWriter : public LineReceiver {
public:
  void SetTarget(LineReceiver& target) noexcept { target_ = &target; }

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;

private:
  LineReceiver* target_ = nullptr;
};

// Forwards a body's lines; Start and End stay with the message.
class MessageBodyWriter : public LineReceiver {
public:
  void SetTarget(LineReceiver& target) noexcept { target_ = &target; }

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;

private:
  LineReceiver* target_ = nullptr;
};

class MessageWriter : public MessageReceiver {
public:
  MessageWriter() noexcept = default;
  explicit MessageWriter(LineReceiver& output) noexcept : output_(&output) {}
  // The inner writers point at each other.
  MessageWriter(const MessageWriter&) = delete;
  MessageWriter& operator=(const MessageWriter&) = delete;

  void SetOutput(LineReceiver& output) noexcept { output_ = &output; }

  void Start(std::uint64_t offset) override;
  // Writes the name as given, then ": "; the value receiver stays valid until
  // the next Header or Body.
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

private:
  LineReceiver* output_ = nullptr;
  LineMaker valueLines_;
  HeaderLineWriter headerLines_;
  MessageBodyWriter bodyLines_;
};
