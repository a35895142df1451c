#include "Shared/Portable/JSON/JSONEscaper.h"

#include "Shared/Portable/JSON/JSONEscape.h"

void JSONEscaper::Start(const UTF8::Context* context) { next_.Start(context); }

void JSONEscaper::Receive(UTF8Ref text) { JSONEscape(text, next_); }

void JSONEscaper::End() { next_.End(); }
