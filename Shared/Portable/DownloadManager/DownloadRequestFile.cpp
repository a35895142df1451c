#include "Shared/Portable/DownloadManager/DownloadRequestFile.h"

#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Files/ReadAll.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <string>

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = TrimWhitespace(UTF8Ref(text.substr(start, end - start))).View();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string_view AfterPrefix(std::string_view line, std::string_view prefix) {
  if (!line.starts_with(prefix)) throw InvalidDownloadRequestFile("Download request file: expected " + std::string(prefix));
  return line.substr(prefix.size());
}

}  // namespace

DownloadRequestFile ParseDownloadRequestFile(std::string_view text) {
  const auto lines = Lines(text);
  if (lines.size() < 2 || (lines[0] != "+" && lines[0] != "-") || (lines.size() - 2) % 3 != 0)
    throw InvalidDownloadRequestFile("Download request file: malformed");
  DownloadRequestFile file;
  file.succeeded = lines[0] == "+";
  if (TryParseUnsigned32(UTF8Ref(lines[1]), file.actionID) != ParseStatus::Parsed)
    throw InvalidDownloadRequestFile("Download request file: bad action ID");
  std::uint32_t index = 0;
  for (std::size_t i = 2; i < lines.size(); i += 3) {
    const std::string_view hash = AfterPrefix(lines[i], "sha1:");
    std::uint64_t size = 0;
    if (TryParseUnsigned64(UTF8Ref(AfterPrefix(lines[i + 1], "size:")), size) != ParseStatus::Parsed)
      throw InvalidDownloadRequestFile("Download request file: bad size");
    file.downloads.push_back(DownloadRequestTarget::Indexed(file.actionID, ++index, std::string(lines[i + 2]),
                                                            {{"sha1", std::string(hash)}}, size));
  }
  return file;
}

DownloadRequestFile ReadDownloadRequestFile(const FileLocation& location) {
  WindowsPlatform::FileReadingPath path(location);
  FileReader reader(path);
  return ParseDownloadRequestFile(ReadAllToString(reader));
}
