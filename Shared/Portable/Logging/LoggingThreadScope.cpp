#include "Shared/Portable/Logging/LoggingThreadScope.h"

#include "Shared/Portable/Logging/LogManager.h"

LoggingThreadScope::LoggingThreadScope() { GetLogManager().StartLoggingThread(); }

LoggingThreadScope::~LoggingThreadScope() {
  try {
    GetLogManager().StopLoggingThread();
  } catch (...) {
    // Only a failed join gets here, and the program is on its way out.
  }
}
