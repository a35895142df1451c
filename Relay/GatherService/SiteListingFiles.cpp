#include "Relay/GatherService/SiteListingFiles.h"

#include "Relay/GatherService/MirrorDirectories.h"
#include "Shared/Portable/Archives/ArchiveWriter.h"
#include "Shared/Portable/Archives/CompressFile.h"
#include "Shared/Portable/Archives/DifferenceWriter.h"
#include "Shared/Portable/Archives/ExtractArchive.h"
#include "Shared/Portable/Archives/MakeDifference.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Charsets/TextFiles.h"
#include "Shared/Portable/FileLists/LeafList.h"
#include "Shared/Portable/FileLists/LeafListFinder.h"
#include "Shared/Portable/FileLists/STDFileList.h"
#include "Shared/Portable/Files/FileLoop.h"
#include "Shared/Portable/Files/FileDataSink.h"
#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Files/FileReplacingDataSink.h"
#include "Shared/Portable/Files/TemporaryDirectoryLocation.h"
#include "Shared/Portable/Files/TemporaryFile.h"
#include "Shared/Portable/Logging/LogCurrentException.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

bool Exists(const FileLocation& location) {
  FileItem item;
  return item.Probe(location);
}

bool IsExistingDirectory(const FileLocation& location) {
  FileItem item;
  return item.Probe(location) && item.IsDirectory();
}

// The digest both entries carry under the same algorithm, the first of the
// newer entry's that the older one has too.
std::pair<const FileListDigest*, const FileListDigest*> CommonDigests(const FileListEntry& older,
                                                                      const FileListEntry& newer) {
  for (const FileListDigest& digest : newer.digests)
    for (const FileListDigest& other : older.digests)
      if (EqualsIgnoringCase(digest.algorithm.Ref(), other.algorithm.Ref())) return {&other, &digest};
  return {nullptr, nullptr};
}

void AddFile(ArchiveWriter& archive, const FileLocation& file, const std::string& name, std::int64_t time) {
  archive.AddItem(file, UTF8Ref(name), time);
}

// A difference that copies the whole older file.
void WriteWholeCopy(const FileLocation& target, std::uint64_t size) {
  if (size > std::numeric_limits<std::uint32_t>::max()) throw RequiredValueWouldOverflow();
  WindowsPlatform::FileWritingPath file;
  file.CreateAlways(target);
  FileDataSink sink;
  sink.SetTarget(file, 0);
  DifferenceWriter writer(sink);
  writer.Start();
  writer.Copy(static_cast<std::uint32_t>(size));
  writer.End();
  file.Close();
}

}  // namespace

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const noexcept {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

FileLocation SiteVersionDirectory(const FileLocation& parent, UTF8Ref siteTag, std::uint32_t serverID,
                                  std::uint32_t version) {
  return parent.Child(FileName(UTF8Ref(std::string(siteTag.View()) + "_" + std::to_string(serverID) + "_" +
                                       std::to_string(version))));
}

void WriteSiteDifference(const FileLocation& output, const STDFileList& older, const STDFileList& newer,
                         const FileLocation& gatherCache, const FileLocation& scratch, DifferenceNameSet& names,
                         bool singleSite) {
  WindowsPlatform::FileWritingPath file;
  file.CreateAlways(output);
  ArchiveWriter archive(file, true);
  std::vector<TemporaryFile> copies;
  for (const FileListEntry& entry : newer.Entries()) {
    const std::string name(entry.name.View());
    const FileListEntry* old = older.FindEntry(entry.fileName, entry.name.Ref());
    if (old == nullptr) {
      AddFile(archive, FindCachedFile(gatherCache, entry), name, entry.modificationTime);
      names.insert(name);
      continue;
    }
    const auto [oldDigest, newDigest] = CommonDigests(*old, entry);
    const bool same = oldDigest != nullptr && oldDigest->hex == newDigest->hex;
    if (same) {
      if (!singleSite || names.count(name) == 0) continue;
      copies.emplace_back(scratch);
      WriteWholeCopy(copies.back().Location(), old->size);
      AddFile(archive, copies.back().Location(), "__dif_" + name, entry.modificationTime);
      continue;
    }
    const std::string key = "_dif_" + (oldDigest != nullptr ? oldDigest->hex : std::string("none")) + "_to_" +
                            (newDigest != nullptr ? newDigest->hex : std::string("none"));
    const FileLocation difference = scratch.Child(FileName(UTF8Ref(key)));
    if (!Exists(difference)) {
      FileReplacingDataSink sink(difference, scratch);
      MakeDifferenceFile(FindCachedFile(gatherCache, entry), FindCachedFile(gatherCache, *old), sink);
    }
    AddFile(archive, difference, "__dif_" + name, entry.modificationTime);
    names.insert(name);
  }
  archive.Finish();
  file.Close();
}

void WriteSingleSiteDiffs(const STDFileList& newList, const FileLocation& newVersionFolder,
                          const FileLocation& gatherCache, const FileLocation& siteFolder, UTF8Ref siteTag,
                          std::uint32_t serverID, std::uint32_t version) {
  if (version <= 1) return;
  const TemporaryDirectoryLocation scratch(FileLocation::TemporaryDirectory());
  DifferenceNameSet names;
  const TemporaryFile allDifferences;
  {
    WindowsPlatform::FileWritingPath file;
    file.CreateAlways(allDifferences.Location());
    ArchiveWriter archive(file, false);
    int attempted = 0;
    for (std::uint32_t k = version - 1; k >= 1; --k) {
      const FileLocation older = SiteVersionDirectory(siteFolder, siteTag, serverID, k);
      if (!IsExistingDirectory(older)) continue;
      if (attempted == 5) {
        older.DeleteTree();
        continue;
      }
      ++attempted;
      try {
        STDFileList oldList(false);
        STDFileList::LoadUnsigned(older.Child(FileName(UTF8Ref("__sdirlist"))), 0, oldList);
        const TemporaryFile difference(scratch.Location());
        WriteSiteDifference(difference.Location(), oldList, newList, gatherCache, scratch.Location(), names, true);
        const std::string name = "__diffsite" + std::to_string(k);
        archive.AddItem(difference.Location(), UTF8Ref(name), DateTime::NowUniversal().MicrosecondsSinceEpoch());
        CompressFile(difference.Location(), newVersionFolder.Child(FileName(UTF8Ref(name))));
      } catch (...) {
        LogCurrentException(UTF8Ref("critical"),
                            UTF8Ref("Could not generate single site diff for " + std::string(older.Path().View()) +
                                    ": "));
      }
    }
    archive.Finish();
    file.Close();
  }
  allDifferences.Location().CopyTo(newVersionFolder.Child(FileName(UTF8Ref("__alldiffs"))));
}

namespace {

// A compressed archive written into a temporary file and moved onto its
// target only when complete.
class ArchiveCommit {
public:
  explicit ArchiveCommit(const FileLocation& target)
      : target_(target), temporary_(target.GetParent()), archive_((file_.CreateAlways(temporary_.Location()), file_),
                                                                   false) {}
  ArchiveWriter& Archive() noexcept { return archive_; }
  void Commit() {
    archive_.Finish();
    file_.Close();
    temporary_.Location().MoveTo(target_);
  }

private:
  FileLocation target_;
  TemporaryFile temporary_;
  WindowsPlatform::FileWritingPath file_;
  ArchiveWriter archive_;
};

FileLocation Child(const FileLocation& folder, const char* name) { return folder.Child(FileName(UTF8Ref(std::string_view(name)))); }

STDFileList ReadList(const FileLocation& location) {
  STDFileList list(false);
  STDFileList::LoadUnsigned(location, 0, list);
  return list;
}

}  // namespace

void WriteManySiteDiffs(const STDFileList& newList, const ManyVersion& newManyVersion,
                        const FileLocation& allDiffsSource, const FileLocation& gatherCache,
                        const FileLocation& siteMirrorDirectory) {
  ArchiveCommit all(AllDiffsLocation(siteMirrorDirectory, newManyVersion));
  FileItem source;
  if (source.Probe(allDiffsSource) && !source.IsDirectory())
    all.Archive().AddItem(allDiffsSource, UTF8Ref("__alldiffs"));
  const TemporaryDirectoryLocation scratch(FileLocation::TemporaryDirectory());
  DifferenceNameSet names;
  for (FileLoop loop(siteMirrorDirectory, UTF8Ref("__mdirlist_*")); loop.HasCurrent(); loop.Next()) {
    if (loop.Current().IsDirectory()) continue;
    try {
      const STDFileList older = ReadList(loop.CurrentLocation());
      if (older.SourceVersions() == newManyVersion) continue;
      const TemporaryFile difference(scratch.Location());
      WriteSiteDifference(difference.Location(), older, newList, gatherCache, scratch.Location(), names, false);
      const FileLocation target = DiffSiteLocation(siteMirrorDirectory, older.SourceVersions(), newManyVersion);
      all.Archive().AddItem(difference.Location(), target.LastComponent().Text(),
                            DateTime::NowUniversal().MicrosecondsSinceEpoch());
      CompressFile(difference.Location(), target);
    } catch (...) {
      LogCurrentException(UTF8Ref("critical"),
                          UTF8Ref("Could not generate many site diff for " +
                                  std::string(loop.CurrentLocation().Path().View()) + ": "));
    }
  }
  all.Commit();
}

WrittenSiteListing WriteSiteListing(const FileLocation& siteMirrorDirectory, const FileLocation& gatherCache,
                                    UTF8Ref siteTag, std::uint32_t originServerID, std::uint32_t version,
                                    const ManyVersion& listingManyVersion, const ManyVersion& committedManyVersion,
                                    ConstData listing, ConstData fullSite, const FileLocation& siteFolder,
                                    const FileLocation& workFolder, const FileLocation& committedLocation) {
  WrittenSiteListing result;
  if (committedManyVersion.Covers(listingManyVersion)) return result;
  siteMirrorDirectory.CreateDirectories();
  gatherCache.CreateDirectories();
  TemporaryDirectoryLocation work(workFolder);
  const FileLocation& folder = work.Location();
  WriteFileBytes(listing, Child(folder, "__sdirlist"));
  WriteFileBytes(fullSite, Child(folder, "__fullsite"));
  CompressFile(Child(folder, "__sdirlist"), Child(folder, "__sdirlistc"));
  ExtractArchive(Child(folder, "__fullsite"), folder, 0);
  CopySiteFilesToGatherCache(gatherCache, folder);
  const STDFileList newList = ReadList(Child(folder, "__sdirlist"));
  WriteSingleSiteDiffs(newList, folder, gatherCache, siteFolder, siteTag, originServerID, version);

  LeafList leaves;
  FindLeafLists(leaves, Child(folder, "__sdirlist"));
  if (!committedManyVersion.IsZero()) FindLeafLists(leaves, ManyDirListLocation(siteMirrorDirectory, committedManyVersion));
  const ManyVersion manyVersion = leaves.Union();
  const FileLocation manyList = ManyDirListLocation(siteMirrorDirectory, manyVersion);
  {
    FileReplacingDataSink sink(manyList, siteMirrorDirectory);
    leaves.Write(sink, DeploymentTextEncoding().Name());
  }
  CompressFile(manyList, CompressedManyDirListLocation(siteMirrorDirectory, manyVersion));

  const STDFileList merged = ReadList(manyList);
  {
    ArchiveCommit full(FullSiteLocation(siteMirrorDirectory, manyVersion));
    for (const FileListEntry& entry : merged.Entries())
      full.Archive().AddItem(FindCachedFile(gatherCache, entry), entry.name.Ref(), entry.modificationTime);
    full.Commit();
  }
  const bool notNewer = listingManyVersion.PrecedesOrEquals(committedManyVersion);
  WriteManySiteDiffs(merged, manyVersion, notNewer ? committedLocation : Child(folder, "__alldiffs"), gatherCache,
                     siteMirrorDirectory);

  const FileLocation versionFolder = SiteVersionDirectory(siteFolder, siteTag, originServerID, version);
  if (IsExistingDirectory(versionFolder)) versionFolder.DeleteTree();
  work.MoveTo(versionFolder);

  result.written = true;
  result.version = notNewer ? merged.Version() : version;
  result.manyVersion = manyVersion;
  result.location = notNewer ? committedLocation : versionFolder;
  return result;
}
