// Writes the audit entries ("audit", and "audit-ssl" while the setting asks
// for it) as lines of the audit file (AuditLine.h), a file only its owner can
// read or write. A batch that finds the file larger than the size limit first
// moves it to "server_audit.{yyyymmddhhmm}[_n].log" beside it; archives are
// never deleted. A failure to archive or write raises; the batch is lost.
#pragma once

#include "Shared/Portable/Logging/FileLogWriter.h"

#include <cstdint>

class AuditLogWriter : public FileLogWriter {
public:
  // The mode of a new audit file: the entries name users and their addresses.
  static constexpr unsigned AuditFileMode = 0600;

  // A size limit of 0 never archives.
  AuditLogWriter(FileLocation location, std::uint64_t sizeLimit);

  // "audit" always, "audit-ssl" when IsAuditSSLEnabled, nothing else.
  bool IsCategoryEnabled(UTF8Ref category) override;
  // A plain line in an audit category: "{time stamp} -- {message}" and CR LF,
  // the message escaped as the audit line's last field is.
  AutoUString<UTF8> FormatEntry(UTF8Ref category, UTF8Ref message) override;
  void WriteEntries(const LogEntries& entries) override;

private:
  std::uint64_t sizeLimit_;
};

// The name of the root server's audit file in its storage folder.
inline constexpr char AuditFileName[] = "server_audit.log";

// Whether the TLS connection decisions ("audit-ssl") are audited: the client
// setting "_Kormant_Audit_Verbosity" is "all", exactly. Read at each call.
bool IsAuditSSLEnabled();

// The size limit of the root server's audit file: the client setting
// "_Audit_Logging_LogMaxSize", decimal bytes; 104,857,600 when it is absent,
// empty or not a number.
std::uint64_t ReadAuditLogSizeLimit();

// Moves the audit file to the first free name "server_audit.{yyyymmddhhmm}.log",
// "..._2.log", "..._3.log", ... in its directory, stamped with the local time
// to the minute.
void ArchiveAuditFile(const FileLocation& auditFile);
