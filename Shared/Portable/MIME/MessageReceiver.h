// The push side of an RFC 822 message: Start, for each header field Header
// (its value streamed into the returned receiver) and EndHeader, then Body
// (its lines streamed into the returned receiver), then End. Offsets are byte
// offsets in the underlying stream; writers that make messages pass 0.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstdint>

class DataReceiver;
class LineReceiver;

class MessageReceiver {
public:
  virtual ~MessageReceiver() = default;

  // A message begins.
  virtual void Start(std::uint64_t offset) = 0;
  // A header field begins; the name is valid only during the call. The
  // returned receiver takes the value as one complete stream (Start,
  // Receive..., End) and stays valid until the next Header or Body.
  virtual DataReceiver& Header(std::uint64_t offset, ConstData name) = 0;
  // The current header field ends.
  virtual void EndHeader(std::uint64_t offset) = 0;
  // The header section ends; the returned receiver takes the body's lines,
  // Start to End.
  virtual LineReceiver& Body(std::uint64_t offset) = 0;
  // The message ends.
  virtual void End(std::uint64_t offset) = 0;
};
