// The log line of a failed requirement. It is declared beside the exception
// (Exceptions/RequirementFailure.h) so that the check and its callers need no
// logging header, and defined here, where the log manager is known.
#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"

#include <string_view>

void LogRequirementFailure(const char* sourcePath, std::uint32_t line, const char* condition) {
  if (!IsLogCategoryEnabled("critical")) return;
  LogLine("critical") << "REQUIREMENT FAILURE: " << condition << " (" << SourceFileNameOf(sourcePath) << ":" << line
                      << ")";
}
