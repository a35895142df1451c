// The deployment's download whitelist: one Perl-syntax expression a line,
// case-sensitive. A URL passes only when the whole URL matches one of them;
// an empty list lets nothing pass.
#pragma once

#include "Shared/Portable/Regex/URegex.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <vector>

class FileLocation;

class DownloadWhitelist {
public:
  // Replaces the list with the file's lines, numbered from 1; a line that does
  // not compile is logged ("critical") as "Discarding bad regex in
  // DownloadWhitelist (line N): text" and skipped. Raises when the file cannot
  // be read.
  void Load(const FileLocation& file);
  void Clear() noexcept { expressions_.clear(); }
  bool Matches(UTF8Ref url);
  std::size_t Size() const noexcept { return expressions_.size(); }

private:
  std::vector<URegex> expressions_;
};
