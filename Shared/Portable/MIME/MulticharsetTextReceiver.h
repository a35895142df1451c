// Receives text that arrives in runs of differing character sets, as a header
// value with encoded words does: Start, then runs in order, each a complete
// stream (Start, Receive..., End) into the receiver PlainText or CharsetText
// returns, then End. CharsetText may raise when it cannot use the name.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

class DataReceiver;

class MulticharsetTextReceiver {
public:
  virtual ~MulticharsetTextReceiver() = default;

  virtual void Start() = 0;
  // The receiver of a run of text in the receiver's default character set.
  virtual DataReceiver& PlainText() = 0;
  // The receiver of a run of bytes in the named character set; the name is
  // valid only during the call.
  virtual DataReceiver& CharsetText(ConstData charsetName) = 0;
  virtual void End() = 0;
};
