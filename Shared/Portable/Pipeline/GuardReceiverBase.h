// The base of the guards that watch a masthead or signed-message parsing chain.
// Every operation does nothing and the guard accepts by default; a guard
// overrides only the notifications it cares about.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

class GuardReceiverBase : public DataReceiver {
public:
  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

  // A part of the guarded message begins.
  virtual void PartStarted();
  // The current part of the guarded message is complete.
  virtual void PartEnded();
  // The signature of the guarded message begins.
  virtual void SignatureStarted();
  // Whether the guarded content may be accepted.
  virtual bool IsAcceptable();
};
