#include "Shared/Portable/Logging/TimingScope.h"

#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Logging/LogNesting.h"

#include <string_view>

TimingScope::TimingScope(UTF8Ref name) : name_(name) {
  stopwatch_.Clear();
  if (IsLogCategoryEnabled("timing")) LogLine("timing") << "Entering " << name_;
  stopwatch_.Start();
  IncrementLogNesting();
}

TimingScope::TimingScope(const char* name) : TimingScope(name ? UTF8Ref(std::string_view(name)) : UTF8Ref()) {}

TimingScope::~TimingScope() {
  DecrementLogNesting();
  try {
    if (IsLogCategoryEnabled("timing"))
      LogLine("timing") << "Exiting " << name_ << " (" << stopwatch_.ElapsedMicroseconds() / 1000 << " ms)";
  } catch (...) {
    // As for any line: a scope that cannot be logged still ends.
  }
}
