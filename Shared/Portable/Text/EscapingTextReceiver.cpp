#include "Shared/Portable/Text/EscapingTextReceiver.h"

void EscapingTextReceiver::Start(const UTF8::Context* context) { next_.Start(context); }

void EscapingTextReceiver::End() { next_.End(); }
