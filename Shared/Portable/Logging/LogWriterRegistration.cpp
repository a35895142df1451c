#include "Shared/Portable/Logging/LogWriterRegistration.h"

#include "Shared/Portable/Logging/LogManager.h"

#include <utility>

LogWriterRegistration::LogWriterRegistration(std::unique_ptr<LogWriter> writer) : writer_(std::move(writer)) {
  GetLogManager().AddWriter(*writer_);
}

LogWriterRegistration::~LogWriterRegistration() {
  try {
    GetLogManager().RemoveWriter(*writer_);
  } catch (...) {
    // Only the rebuild of the table can fail here, after the writer has left it.
  }
}
