#include "RootServer/AuditLogMoveAside.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Logging/AuditLogWriter.h"

#include <fstream>
#include <regex>
#include <string>

bool IsOlderFormAuditLine(UTF8Ref line) {
  static const std::regex olderForm(R"([A-Z][a-z]+, \d\d [A-Z][a-z]+ \d\d\d\d .* -- .*)");
  const std::string_view text = line.View();
  return !text.empty() && std::regex_match(text.begin(), text.end(), olderForm);
}

bool MoveAsideOlderFormAuditLog(const FileLocation& auditFile) {
  std::string firstLine;
  {
    std::ifstream file(auditFile.GetNativePath(), std::ios::binary);
    if (!file || !std::getline(file, firstLine)) return false;
  }
  if (!firstLine.empty() && firstLine.back() == '\r') firstLine.pop_back();
  if (!IsOlderFormAuditLine(UTF8Ref(firstLine))) return false;
  ArchiveAuditFile(auditFile);
  return true;
}
