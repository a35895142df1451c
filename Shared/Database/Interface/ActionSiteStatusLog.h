// Where the propagator's combined read reports the rows it could not read:
// each report is pushed as a context, its message added under it, and the
// context popped again.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

class ActionSiteStatusLog {
public:
  virtual ~ActionSiteStatusLog() = default;

  virtual void PushContext(UTF8Ref context) = 0;
  virtual void AddMessage(UTF8Ref message) = 0;
  virtual void PopContext() = 0;
};
