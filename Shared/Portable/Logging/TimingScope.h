// Times a scope in the "timing" category: "Entering {name}" when it begins,
// "Exiting {name} ({n} ms)" when it ends, both at the outer level, and every
// line the thread logs in between indented by two more blanks.
#pragma once

#include "Shared/Portable/Platform/Stopwatch.h"
#include "Shared/Portable/Text/AutoUString.h"

class TimingScope {
public:
  explicit TimingScope(UTF8Ref name);
  explicit TimingScope(const char* name);
  TimingScope(const TimingScope&) = delete;
  TimingScope& operator=(const TimingScope&) = delete;
  ~TimingScope();

private:
  CopiedUString<UTF8> name_;
  Stopwatch stopwatch_;
};
