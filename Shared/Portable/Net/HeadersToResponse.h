// Adapters from the message parser's events to response events.
// HeadersToResponse passes each header field on to an HTTPResponseReceiver and
// ignores the body; IgnoreMessageReceiver drops a whole message and, holding
// no state, is shared by the whole process.
#pragma once

#include "Shared/Portable/MIME/MessageReceiver.h"

class HTTPResponseReceiver;

class HeadersToResponse : public MessageReceiver {
public:
  explicit HeadersToResponse(HTTPResponseReceiver& target) noexcept : target_(target) {}

  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

private:
  HTTPResponseReceiver& target_;
};

class IgnoreMessageReceiver : public MessageReceiver {
public:
  static IgnoreMessageReceiver& Instance() noexcept;

  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;
};
