#include "Shared/Portable/Archives/ArchiveDestination.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/XML/FormatError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

namespace {

constexpr int DirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::uint32_t LastError() { return static_cast<std::uint32_t>(errno); }

[[noreturn]] void RaiseOpenError(const FileLocation& location, std::uint32_t error) {
  ThrowOpenError(location, error);
  throw FileIOError(location, error);
}

int OpenRelative(int at, const FileName& name) {
  const std::string text(name.Text().View());
  int opened = -1;
  do {
    opened = ::openat(at, text.c_str(), DirectoryFlags);
  } while (opened < 0 && errno == EINTR);
  return opened;
}

}  // namespace

ArchiveDestination::ArchiveDestination(const FileLocation& directory) : location_(directory) {
  directory.CreateDirectories();
  const std::string native = directory.GetNativePath();
  directory_.Reset(::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory_.IsOpen()) RaiseOpenError(directory, LastError());
}

std::vector<FileName> ArchiveDestination::Elements(UTF8Ref name) {
  const std::string_view text = name.View();
  if (!text.empty() && (text.front() == '/' || text.front() == '\\')) throw FormatError();
  std::vector<FileName> elements;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    const std::size_t end = std::min(text.find_first_of("/\\", begin), text.size());
    const std::string_view element = text.substr(begin, end - begin);
    begin = end + 1;
    if (element.empty() || element == ".") continue;
    if (element == "..") throw FormatError();
    FileName checked{UTF8Ref(element)};
    // An element FileName cannot hold would otherwise vanish from the path.
    if (checked.Empty()) throw FormatError();
    elements.push_back(std::move(checked));
  }
  return elements;
}

FileLocation ArchiveDestination::LocationOf(const std::vector<FileName>& elements, std::size_t count) const {
  FileLocation location = location_;
  for (std::size_t i = 0; i < count; ++i) location = location.Child(elements[i]);
  return location;
}

OwnedDescriptor ArchiveDestination::OpenDirectory(const std::vector<FileName>& elements, std::size_t count,
                                                  bool create) const {
  OwnedDescriptor current;
  int at = directory_.Get();
  for (std::size_t i = 0; i < count; ++i) {
    int opened = OpenRelative(at, elements[i]);
    if (opened < 0 && errno == ENOENT && create) {
      const std::string text(elements[i].Text().View());
      // Another process may make it first; the open below then finds it.
      if (::mkdirat(at, text.c_str(), 0777) != 0 && errno != EEXIST) {
        const std::uint32_t error = LastError();
        ThrowLocationError(LocationOf(elements, i + 1), error);
        throw FileIOError(LocationOf(elements, i + 1), error);
      }
      opened = OpenRelative(at, elements[i]);
    }
    if (opened < 0) RaiseOpenError(LocationOf(elements, i + 1), LastError());
    current.Reset(opened);
    at = current.Get();
  }
  return current;
}

void ArchiveDestination::CreateDirectories(const std::vector<FileName>& elements) {
  OpenDirectory(elements, elements.size(), true);
}

void ArchiveDestination::CreateFile(const std::vector<FileName>& elements, WindowsPlatform::FileWritingPath& file) {
  if (elements.empty()) throw FormatError();
  const OwnedDescriptor parent = OpenDirectory(elements, elements.size() - 1, false);
  const std::string name(elements.back().Text().View());
  file.CreateAlwaysIn(parent.IsOpen() ? parent.Get() : directory_.Get(), name.c_str(),
                      LocationOf(elements, elements.size()));
}
