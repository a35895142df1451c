#include "Shared/Portable/FileLists/STDFileList.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/FileLists/FileListEntries.h"

#include <stdexcept>

void STDFileList::ReceiveEntry(const FileListEntry& entry) {
  const std::string_view type = entry.type.View();
  const bool nonClient = type == NonClientFileEntryType || type == NonClientFilePathEntryType;
  if (type != FileEntryType && !(nonClient && acceptsNonClientFiles_)) return;
  modified_ = true;
  entries_.push_back(entry);
  if (observer_ != nullptr) observer_->EntryAccepted();
}

void STDFileList::Clear() {
  version_ = 0;
  sourceVersions_ = ManyVersion();
  siteURL_ = CopiedUString<UTF8>();
  differenceURL_ = CopiedUString<UTF8>();
  fullSiteURLSize_ = 0;
  relevance_ = CopiedUString<UTF8>();
  uniqueID_ = 0;
  entries_.clear();
  hasEpoch_ = false;
  epoch_ = DateTime();
  displayName_ = CopiedUString<UTF8>();
  modified_ = true;
}

const FileListEntry* STDFileList::FindEntry(const FileName& fileName, UTF8Ref name) const noexcept {
  for (const FileListEntry& entry : entries_)
    if (EqualsIgnoringCase(entry.fileName.Text(), fileName.Text()) && entry.name.View() == name.View()) return &entry;
  return nullptr;
}

const FileListEntry& STDFileList::EntryAt(std::size_t index) const {
  if (index >= entries_.size()) throw std::out_of_range("invalid vector<T> subscript");
  return entries_[index];
}

void STDFileList::SetSiteURL(UTF8Ref url) {
  siteURL_ = CopiedUString<UTF8>(url);
  modified_ = true;
}

void STDFileList::SetDifferenceURL(UTF8Ref url) {
  differenceURL_ = CopiedUString<UTF8>(url);
  modified_ = true;
}

void STDFileList::SetVersion(std::uint32_t version) noexcept {
  version_ = version;
  modified_ = true;
}

void STDFileList::SetSourceVersions(const ManyVersion& versions) {
  sourceVersions_ = versions;
  modified_ = true;
}

void STDFileList::SetFullSiteURLSize(std::uint64_t size) noexcept {
  fullSiteURLSize_ = size;
  modified_ = true;
}

void STDFileList::SetRelevance(UTF8Ref relevance) {
  relevance_ = CopiedUString<UTF8>(relevance);
  modified_ = true;
}

void STDFileList::SetUniqueID(std::uint32_t id) noexcept {
  uniqueID_ = id;
  modified_ = true;
}

void STDFileList::SetEpoch(const DateTime& epoch) noexcept {
  epoch_ = epoch;
  hasEpoch_ = true;
  modified_ = true;
}

void STDFileList::SetDisplayName(UTF8Ref name) {
  displayName_ = CopiedUString<UTF8>(name);
  modified_ = true;
}
