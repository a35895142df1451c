// Owns a log writer and keeps it registered with the process's log manager
// for the life of the scope. At the end the writer's pending lines are
// written, then it is unregistered and deleted.
#pragma once

#include "Shared/Portable/Logging/LogWriter.h"

#include <memory>

class LogWriterRegistration {
public:
  explicit LogWriterRegistration(std::unique_ptr<LogWriter> writer);
  LogWriterRegistration(const LogWriterRegistration&) = delete;
  LogWriterRegistration& operator=(const LogWriterRegistration&) = delete;
  ~LogWriterRegistration();

  LogWriter& Writer() const noexcept { return *writer_; }

private:
  std::unique_ptr<LogWriter> writer_;
};
