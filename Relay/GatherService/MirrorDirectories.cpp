#include "Relay/GatherService/MirrorDirectories.h"

#include "Shared/CustomSites/MirrorSiteLocation.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/FileLists/STDFileList.h"
#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Files/FileLoop.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"
#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

FileLocation NamedByDigest(const FileLocation& directory, std::string_view prefix, const ManyVersion& manyVersion) {
  return directory.Child(FileName(UTF8Ref(std::string(prefix) + std::string(ManyVersionDigest(manyVersion).View()))));
}

bool Exists(const FileLocation& location) {
  FileItem item;
  return item.Probe(location);
}

// A single valid path element, or none.
std::optional<FileName> SingleName(const std::string& text) {
  try {
    FileName name{UTF8Ref(text)};
    if (!name.Empty()) return name;
  } catch (...) {
  }
  return std::nullopt;
}

bool TryReadFileList(const FileLocation& location, STDFileList& list) {
  try {
    STDFileList::LoadUnsigned(location, 0, list);
    return true;
  } catch (...) {
    return false;
  }
}

struct ManyVersionLess {
  bool operator()(const ManyVersion& a, const ManyVersion& b) const noexcept {
    return a.PrecedesOrEquals(b) && !(a == b);
  }
};

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(UTF8Ref(text.substr(0, prefix.size())), UTF8Ref(prefix));
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lowered;
}

void DeleteUnreferencedCacheFiles(const FileLocation& mirrorSitesRoot, const FileLocation& siteFolder,
                                  const FileLocation& gatherCache) {
  std::vector<FileLocation> listings;
  for (FileLoop sites(mirrorSitesRoot); sites.HasCurrent(); sites.Next()) {
    if (!StartsWithIgnoringCase(sites.CurrentName().View(), "manydirlists") || !sites.Current().IsDirectory())
      continue;
    for (FileLoop files(sites.CurrentLocation()); files.HasCurrent(); files.Next())
      if (StartsWithIgnoringCase(files.CurrentName().View(), "__mdirlist_")) listings.push_back(files.CurrentLocation());
  }
  for (FileLoop versions(siteFolder); versions.HasCurrent(); versions.Next()) {
    if (!versions.Current().IsDirectory()) continue;
    const FileLocation list = versions.CurrentLocation().Child(FileName(UTF8Ref("__sdirlist")));
    if (Exists(list)) listings.push_back(list);
  }
  std::set<std::string> referenced;
  for (const FileLocation& location : listings) {
    STDFileList list(false);
    if (!TryReadFileList(location, list)) continue;
    for (const FileListEntry& entry : list.Entries()) referenced.insert(std::string(entry.haURLName.View()));
  }
  for (FileLoop loop(gatherCache); loop.HasCurrent(); loop.Next())
    if (!loop.Current().IsDirectory() && referenced.count(std::string(loop.CurrentName().View())) == 0)
      loop.CurrentLocation().DeleteFile();
}

}  // namespace

AutoUString<UTF8> ManyVersionDigest(const ManyVersion& manyVersion) {
  const AutoUString<UTF8> text = manyVersion.ToText();
  return AutoUString<UTF8>(
      UTF8Ref(HashData(ConstData(text.View()), DigestByName(UTF8Ref("sha1"))).ToHexStdString()));
}

FileLocation ManyDirListLocation(const FileLocation& siteMirrorDirectory, const ManyVersion& manyVersion) {
  return NamedByDigest(siteMirrorDirectory, "__mdirlist_", manyVersion);
}

FileLocation CompressedManyDirListLocation(const FileLocation& siteMirrorDirectory, const ManyVersion& manyVersion) {
  return NamedByDigest(siteMirrorDirectory, "__mdirlistc_", manyVersion);
}

FileLocation AllDiffsLocation(const FileLocation& siteMirrorDirectory, const ManyVersion& manyVersion) {
  return NamedByDigest(siteMirrorDirectory, "__alldiffs_", manyVersion);
}

FileLocation FullSiteLocation(const FileLocation& siteMirrorDirectory, const ManyVersion& manyVersion) {
  return NamedByDigest(siteMirrorDirectory, "__fullsite_", manyVersion);
}

FileLocation DiffSiteLocation(const FileLocation& siteMirrorDirectory, const ManyVersion& older,
                              const ManyVersion& newer) {
  return siteMirrorDirectory.Child(FileName(UTF8Ref("__diffsite_" + std::string(ManyVersionDigest(older).View()) +
                                                    "_to_" + std::string(ManyVersionDigest(newer).View()))));
}

void CopySiteFilesToGatherCache(const FileLocation& gatherCache, const FileLocation& sourceDirectory) {
  const HashAlgorithmList algorithms = HashAlgorithmSettings::Instance().SignatureAlgorithms();
  for (FileLoop loop(sourceDirectory); loop.HasCurrent(); loop.Next()) {
    const std::string_view name = loop.CurrentName().View();
    if ((name.substr(0, 2) == "__" && name != "__maillist") || loop.Current().IsDirectory()) continue;
    for (const std::string& algorithm : algorithms.Names()) {
      const OpenSSLHashValue digest = HashFile(loop.CurrentLocation(), DigestByName(UTF8Ref(algorithm)), 0);
      const FileLocation cached = gatherCache.Child(FileName(UTF8Ref(digest.ToHexStdString() + "." + algorithm)));
      if (!Exists(cached)) loop.CurrentLocation().CopyTo(cached);
    }
  }
}

FileLocation FindCachedFile(const FileLocation& gatherCache, const FileListEntry& entry) {
  std::vector<FileLocation> candidates;
  if (const auto name = SingleName(std::string(entry.haURLName.View()))) {
    candidates.push_back(gatherCache.Child(*name));
    if (Exists(candidates.back())) return candidates.back();
  }
  const HashAlgorithmSettings& settings = HashAlgorithmSettings::Instance();
  for (const FileListDigest& digest : entry.digests) {
    const auto name = SingleName(digest.hex + "." + std::string(digest.algorithm.View()));
    if (!name) continue;
    candidates.push_back(gatherCache.Child(*name));
    if (settings.IsSignatureAlgorithm(digest.algorithm.Ref()) && Exists(candidates.back())) return candidates.back();
  }
  return candidates.empty() ? FileLocation() : candidates.front();
}

void Cleanup(const FileLocation& siteMirrorDirectory, const FileLocation& mirrorSitesRoot,
             const FileLocation& siteFolder, const FileLocation& gatherCache, std::uint32_t siteID,
             std::uint32_t keep) {
  std::map<std::string, FileLocation> remaining;
  std::map<ManyVersion, std::uint32_t, ManyVersionLess> versions;
  for (FileLoop loop(siteMirrorDirectory); loop.HasCurrent(); loop.Next()) {
    if (loop.Current().IsDirectory()) continue;
    const std::string name(loop.CurrentName().View());
    remaining.emplace(name, loop.CurrentLocation());
    if (name.find("__mdirlist_") == std::string::npos) continue;
    STDFileList list(false);
    if (TryReadFileList(loop.CurrentLocation(), list)) versions[list.SourceVersions()] = list.Version();
  }
  std::set<std::string> keptCopies;
  std::uint32_t taken = 0;
  for (auto entry = versions.rbegin(); entry != versions.rend() && taken < keep; ++entry, ++taken) {
    keptCopies.insert(Lowered(MirrorSiteLocation(mirrorSitesRoot, siteID, entry->second, entry->first).Path().View()));
    const std::string digest(ManyVersionDigest(entry->first).View());
    std::erase_if(remaining, [&](const auto& item) { return item.first.find(digest) != std::string::npos; });
  }
  for (const auto& [name, location] : remaining) {
    try {
      location.ForceRemove();
    } catch (...) {
      LogCurrentException(UTF8Ref("debug"), UTF8Ref("Cleanup: error deleting " + std::string(location.Path().View()) + ": "));
    }
  }
  if (!remaining.empty()) {
    try {
      DeleteUnreferencedCacheFiles(mirrorSitesRoot, siteFolder, gatherCache);
    } catch (...) {
      LogCurrentException(UTF8Ref("debug"), UTF8Ref("DeleteUnreferencedCacheFiles error: "));
    }
  }
  const std::string prefix = "manymirror_" + std::to_string(siteID) + "_";
  for (FileLoop loop(mirrorSitesRoot); loop.HasCurrent(); loop.Next()) {
    if (loop.CurrentName().View().substr(0, prefix.size()) != prefix || !loop.Current().IsDirectory()) continue;
    if (keptCopies.count(Lowered(loop.CurrentLocation().Path().View())) != 0) continue;
    try {
      loop.CurrentLocation().DeleteTree();
    } catch (...) {
      LogCurrentException(UTF8Ref("debug"), UTF8Ref("DeleteOldManyMirrorDirectories: error deleting " +
                                                    std::string(loop.CurrentLocation().Path().View()) + ": "));
    }
  }
}
