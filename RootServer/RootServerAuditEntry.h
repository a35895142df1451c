// The root server's own audit entries (start, stop request, shutdown): format
// version 0, priority "INFO", no user, address, event source, label or type.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

// Logs the text to "critical" and, with the same text, as an audit entry.
void LogCriticalAndAudit(UTF8Ref text);
