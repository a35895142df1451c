// A text stage that passes what it receives to the next receiver as JSON
// string body text (see JSONEscape). Start and End are passed on; the next
// receiver is not owned and must outlive the escaper.
#pragma once

#include "Shared/Portable/Text/UTextReceiver.h"

class JSONEscaper : public UTextReceiver<UTF8> {
public:
  explicit JSONEscaper(UTextReceiver<UTF8>& next) noexcept : next_(next) {}

  void Start(const UTF8::Context* context = nullptr) override;
  void Receive(UTF8Ref text) override;
  void End() override;

private:
  UTextReceiver<UTF8>& next_;
};
