#include "Shared/Portable/Logging/LogWriter.h"

AutoUString<UTF8> LogWriter::FormatAuditEntry(UTF8Ref, std::int32_t, std::int32_t, UTF8Ref, std::int32_t,
                                              std::int32_t, std::int32_t, const std::optional<IPAddress>&, UTF8Ref) {
  return AutoUString<UTF8>(UTF8Ref("Not implemented ... "));
}
