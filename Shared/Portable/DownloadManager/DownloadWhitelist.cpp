#include "Shared/Portable/DownloadManager/DownloadWhitelist.h"

#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Files/ReadAll.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"

#include <string>
#include <string_view>

void DownloadWhitelist::Load(const FileLocation& file) {
  WindowsPlatform::FileReadingPath path(file);
  FileReader reader(path);
  const std::string text = ReadAllToString(reader);
  std::vector<URegex> loaded;
  std::size_t number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    ++number;
    start = end + 1;
    try {
      loaded.emplace_back(UTF8Ref(line));
    } catch (const URegexBadPattern&) {
      if (IsLogCategoryEnabled(UTF8Ref("critical")))
        LogLine(UTF8Ref("critical")) << "Discarding bad regex in DownloadWhitelist (line " << number
                                     << "): " << UTF8Ref(line);
    }
  }
  expressions_ = std::move(loaded);
}

bool DownloadWhitelist::Matches(UTF8Ref url) {
  for (URegex& expression : expressions_) {
    try {
      if (expression.Matches(url)) return true;
    } catch (const URegexTooComplex&) {
      // An expression that cannot decide does not let the URL pass.
    }
  }
  return false;
}
