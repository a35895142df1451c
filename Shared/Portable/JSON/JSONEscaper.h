// A text stage that passes what it receives to the next receiver as JSON
// string body text (see JSONEscape). Start and End are passed on; the next
// receiver is not owned and must outlive the escaper.
#pragma once

#include "Shared/Portable/Text/EscapingTextReceiver.h"

class JSONEscaper : public EscapingTextReceiver {
public:
  explicit JSONEscaper(UTextReceiver<UTF8>& next) noexcept : EscapingTextReceiver(next) {}

  void Receive(UTF8Ref text) override;
};
