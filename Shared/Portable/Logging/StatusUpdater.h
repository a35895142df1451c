// The sink through which a long task reports what it does: log lines, its
// current status, its progress, and whether it should give up. Every hook but
// Log and SetStatus has a default that does nothing, so a sink overrides only
// what it shows. Whether several threads may report at once is the sink's to say.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

class StatusUpdater {
public:
  virtual ~StatusUpdater() = default;

  virtual void Log(UTF8Ref text) = 0;
  virtual void SetStatus(UTF8Ref text) = 0;

  // Progress: the position within the range, and steps of the given size.
  virtual void SetProgress(std::int32_t) {}
  virtual void SetRange(std::int32_t, std::int32_t) {}
  virtual void SetStep(std::int32_t) {}
  virtual void Advance() {}

  // Whether the sink wants detail lines.
  virtual bool IsVerbose() { return false; }
  // A task that sees true stops at its next step.
  virtual bool IsCancelled() { return false; }
  virtual bool IsActive() { return true; }
};
