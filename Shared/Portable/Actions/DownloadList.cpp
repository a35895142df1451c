#include "Shared/Portable/Actions/DownloadList.h"

#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/MIME/CheckFileName.h"

#include <string_view>

void DownloadList::Clear() {
  requests_.clear();
  nextNumber_ = 1;
  complete_ = false;
}

void DownloadList::AddRequest(UTF8Ref url, UTF8Ref size, UTF8Ref hash, UTF8Ref name, bool active) {
  if (!name.Empty()) CheckFileName(name);
  requests_.push_back(DownloadRequest{url.ToStdString(), size.ToStdString(), hash.ToStdString(), name.ToStdString(),
                                      active, nextNumber_});
  ++nextNumber_;
}

bool IsToleratedUnknownCommand(const std::set<std::string>* words, UTF8Ref line) {
  if (words == nullptr) return true;
  const std::string_view text = TrimLeadingWhitespace(line).View();
  for (const std::string& word : *words)
    if (text.substr(0, word.size()) == word) return true;
  return false;
}
