#include "RootServer/RootServerAuditEntry.h"

#include "Shared/Portable/Logging/AuditLine.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"

#include <cstdint>
#include <optional>

void LogCriticalAndAudit(UTF8Ref text) {
  if (IsLogCategoryEnabled("critical")) LogLine("critical") << text;
  if (IsLogCategoryEnabled("audit"))
    LogLine("audit", 0, static_cast<std::int32_t>(AuditPriority::Info), UTF8Ref(),
            static_cast<std::int32_t>(AuditEventSource::None), static_cast<std::int32_t>(AuditEventLabel::None),
            static_cast<std::int32_t>(AuditEventType::None), std::nullopt)
        << text;
}
