// The base of the text stages that rewrite each piece for the receiver behind
// them (HTML or JSON escaping): Start and End are passed on unchanged, Receive is
// the stage's own. The next receiver is not owned and must outlive the stage.
#pragma once

#include "Shared/Portable/Text/UTextReceiver.h"

class EscapingTextReceiver : public UTextReceiver<UTF8> {
public:
  void Start(const UTF8::Context* context = nullptr) override;
  void Receive(UTF8Ref text) override = 0;
  void End() override;

protected:
  explicit EscapingTextReceiver(UTextReceiver<UTF8>& next) noexcept : next_(next) {}

  UTextReceiver<UTF8>& Next() noexcept { return next_; }

private:
  UTextReceiver<UTF8>& next_;
};
