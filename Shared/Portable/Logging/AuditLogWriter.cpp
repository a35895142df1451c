#include "Shared/Portable/Logging/AuditLogWriter.h"

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Logging/AuditLine.h"
#include "Shared/Portable/Logging/FormatPrintf.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Settings/ConfigurationString.h"

#include <mutex>
#include <utility>

namespace {

constexpr std::uint64_t DefaultAuditLogSizeLimit = 100 * 1'048'576;

// Shared by every audit writer of the process: two writers of one file that
// both find it over the limit archive it once.
std::mutex& ArchiveLock() {
  static std::mutex lock;
  return lock;
}

bool IsOverLimit(const FileLocation& location, std::uint64_t sizeLimit) {
  FileItem file;
  return file.Probe(location) && file.Size() > sizeLimit;
}

}  // namespace

AuditLogWriter::AuditLogWriter(FileLocation location, std::uint64_t sizeLimit)
    : FileLogWriter(std::move(location), AuditFileMode), sizeLimit_(sizeLimit) {}

bool AuditLogWriter::IsCategoryEnabled(UTF8Ref category) {
  if (category == UTF8Ref("audit")) return true;
  if (category == UTF8Ref("audit-ssl")) return IsAuditSSLEnabled();
  return false;
}

AutoUString<UTF8> AuditLogWriter::FormatEntry(UTF8Ref category, UTF8Ref message) {
  return FileLogWriter::FormatEntry(category, EscapeAuditMessage(message));
}

void AuditLogWriter::WriteEntries(const LogEntries& entries) {
  if (sizeLimit_ != 0 && IsOverLimit(Location(), sizeLimit_)) {
    const std::lock_guard hold(ArchiveLock());
    if (IsOverLimit(Location(), sizeLimit_)) ArchiveAuditFile(Location());
  }
  AppendToLogFile(Location(), entries, AuditFileMode);
}

bool IsAuditSSLEnabled() {
  const ConfigurationString verbosity(ConfigurationScope::ClientSetting, "Kormant", "Audit", "Verbosity", "");
  return verbosity.Value() == UTF8Ref("all");
}

std::uint64_t ReadAuditLogSizeLimit() {
  const ConfigurationString limit(ConfigurationScope::ClientSetting, "Audit", "Logging", "LogMaxSize", "");
  return ParseUnsigned64OrDefault(limit.Value(), DefaultAuditLogSizeLimit);
}

void ArchiveAuditFile(const FileLocation& auditFile) {
  const DateTime now = DateTime::NowLocal();
  const AutoUString<UTF8> minute =
      FormatPrintf("%04i%02i%02i%02i%02i", static_cast<int>(now.date.year), static_cast<int>(now.date.month),
                   static_cast<int>(now.date.day), static_cast<int>(now.time.hour), static_cast<int>(now.time.minute));
  const FileLocation directory = LogFileDirectory(auditFile);
  for (std::uint64_t i = 1;; ++i) {
    AutoUString<UTF8> name(UTF8Ref("server_audit."));
    name.Append(minute.Ref());
    if (i >= 2) {
      name.Append('_');
      name.Append(FormatDecimalU64(i, 1).Ref());
    }
    name.Append(UTF8Ref(".log"));
    const FileLocation archive = directory.Empty() ? FileLocation(name) : FileLocation(directory, name);
    if (archive.GetAttributes() != INVALID_FILE_ATTRIBUTES) continue;
    auditFile.MoveTo(archive);
    return;
  }
}
