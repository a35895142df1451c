#include "Shared/Portable/MIME/FileListEntryPath.h"

#include <string_view>

namespace {

// A name without a separator has no directory part: it is the file name
// itself and must not be joined with it.
bool HasDirectoryPart(const FileListEntry& entry) noexcept {
  const std::string_view name = entry.name.View();
  return entry.type.View() == NonClientFilePathEntryType && !name.empty() &&
         (name.back() == '/' || name.back() == '\\');
}

AutoUString<UTF8> DirectoryAndFileName(const FileListEntry& entry) {
  AutoUString<UTF8> path(entry.name.Ref());
  path.Append(entry.fileName.Text());
  return path;
}

}  // namespace

AutoUString<UTF8> FileListEntryPath(const FileListEntry& entry) {
  if (!HasDirectoryPart(entry)) return AutoUString<UTF8>(entry.fileName.Text());
  return DirectoryAndFileName(entry);
}

AutoUString<UTF8> FileListEntryListedName(const FileListEntry& entry) {
  if (!HasDirectoryPart(entry)) return AutoUString<UTF8>(entry.name.Ref());
  return DirectoryAndFileName(entry);
}
