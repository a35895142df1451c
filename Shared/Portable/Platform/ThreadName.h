// Thread names for the logs and for debuggers. The full name is kept for the
// log lines; the kernel's copy, which tools such as top and gdb show, is cut
// to the 15 bytes the kernel allows.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

// Names the calling thread; a second call replaces the first name.
void SetCurrentThreadName(UTF8Ref name);

// "{name} ({id})" for a named thread, else the identifier alone, the
// identifier in decimal (CurrentThreadId, Thread.h).
AutoUString<UTF8> CurrentThreadDisplayName();
