#include "Shared/Portable/FileLists/FileListMerger.h"

#include "Shared/Portable/FileLists/FileListEntries.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

bool NameBefore(const FileListEntry& a, const FileListEntry& b) noexcept {
  return CompareEntryFileNames(a.fileName, b.fileName) < 0;
}

// The first entry of a sorted run with the file name, or null.
const FileListEntry* FindByName(const std::vector<FileListEntry>& sorted, const FileListEntry& key) noexcept {
  const auto found = std::lower_bound(sorted.begin(), sorted.end(), key, NameBefore);
  if (found == sorted.end() || CompareEntryFileNames(found->fileName, key.fileName) != 0) return nullptr;
  return &*found;
}

}  // namespace

void FileListMerger::Reset() {
  mergedVersions_ = ManyVersion();
  incomingVersions_ = ManyVersion();
  incomingIsNewer_ = false;
  merged_ = FileListHeaderSet();
  previous_.clear();
  current_.clear();
}

void FileListMerger::ReceiveHeaders(const FileListHeaderSet& headers) {
  previous_ = std::move(current_);
  current_.clear();
  mergedVersions_ = merged_.sourceVersion;
  incomingVersions_ = headers.sourceVersion;
  incomingIsNewer_ = mergedVersions_.PrecedesOrEquals(incomingVersions_);
  if (merged_.sourceVersion.IsZero()) {
    merged_ = headers;
  } else {
    merged_.sourceVersion = ManyVersion::Union(mergedVersions_, incomingVersions_);
    if (incomingIsNewer_) merged_.version = headers.version;
  }
}

void FileListMerger::ReceiveEntry(const FileListEntry& entry) {
  const ManyVersion& changed = entry.modificationVersion;
  // An entry changed beyond what its own list has seen, or before it was
  // created, is inconsistent.
  if (!incomingVersions_.Covers(changed) || !changed.Covers(entry.creationVersion)) return;

  const FileListEntry* earlier = FindByName(previous_, entry);
  if (earlier == nullptr) {
    // The merged side saw this change and later ones without keeping the
    // file: it was removed there.
    if (!mergedVersions_.StrictlyCovers(changed)) current_.push_back(entry);
    return;
  }
  const bool entrySeen = mergedVersions_.Covers(changed);
  const bool earlierSeen = incomingVersions_.Covers(earlier->modificationVersion);
  const bool keepEarlier = incomingIsNewer_ ? entrySeen && !earlierSeen : entrySeen || !earlierSeen;
  current_.push_back(keepEarlier ? *earlier : entry);
}

void FileListMerger::End() {
  std::stable_sort(current_.begin(), current_.end(), NameBefore);
  const std::size_t taken = current_.size();
  for (const FileListEntry& earlier : previous_) {
    const auto currentEnd = current_.begin() + static_cast<std::ptrdiff_t>(taken);
    if (std::binary_search(current_.begin(), currentEnd, earlier, NameBefore)) continue;
    // The incoming list saw this change and later ones: it removed the file.
    if (incomingVersions_.StrictlyCovers(earlier.modificationVersion)) continue;
    current_.push_back(earlier);
  }
  const auto appended = current_.begin() + static_cast<std::ptrdiff_t>(taken);
  std::stable_sort(appended, current_.end(), NameBefore);
  std::inplace_merge(current_.begin(), appended, current_.end(), NameBefore);
}

void FileListMerger::Deliver(FileListReceiver& receiver) const {
  receiver.ReceiveHeaders(merged_);
  for (const FileListEntry& entry : current_) receiver.ReceiveEntry(entry);
  receiver.End();
}
