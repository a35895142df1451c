#include "Shared/Portable/Files/FileLoop.h"

#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Files/FileNamePattern.h"

#include <cerrno>
#include <string>
#include <string_view>

FileLoop::FileLoop(const FileLocation& directory, UTF8Ref pattern, bool skipIllegalNames)
    : directory_(directory),
      pattern_(pattern.Empty() ? UTF8Ref("*.*") : pattern),
      skipIllegalNames_(skipIllegalNames) {
  if (directory_.GetAttributes() == INVALID_FILE_ATTRIBUTES || !directory_.IsDirectory()) return;
  initialized_ = true;
  search_.reset(::opendir(directory_.GetNativePath().c_str()));
  // A directory that cannot be read yields nothing, like an empty one.
  if (search_ == nullptr) return;
  hasCurrent_ = true;
  Next();
}

bool FileLoop::Accepts(UTF8Ref name) {
  const std::string_view text = name.View();
  if (text == "." || text == "..") return false;
  if (skipIllegalNames_) {
    try {
      if (!FileName(name).Empty()) return true;
    } catch (const IllegalFileName&) {
    }
    ++skipped_;
    return false;
  }
  if (text.find('\\') != std::string_view::npos) return false;
  return MatchesFileNamePattern(name, pattern_.Ref());
}

void FileLoop::Next() {
  if (!hasCurrent_) return;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(search_.get());
    if (entry == nullptr) {
      Close();
      return;
    }
    const UTF8Ref name{std::string_view(entry->d_name)};
    if (Accepts(name)) {
      current_ = FileLocation(directory_, name);
      currentName_.Assign(name);
      return;
    }
  }
}

const FileItem& FileLoop::Current() {
  if (!initialized_) throw FileLoopUninitialized();
  if (hasCurrent_)
    item_.Probe(current_);
  else
    item_ = FileItem();
  return item_;
}

void FileLoop::Close() noexcept {
  search_.reset();
  hasCurrent_ = false;
  current_ = FileLocation();
  currentName_.Clear();
}
