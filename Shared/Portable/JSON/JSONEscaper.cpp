#include "Shared/Portable/JSON/JSONEscaper.h"

#include "Shared/Portable/JSON/JSONEscape.h"

void JSONEscaper::Receive(UTF8Ref text) { JSONEscape(text, Next()); }
