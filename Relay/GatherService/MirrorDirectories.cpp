#include "Relay/GatherService/MirrorDirectories.h"

#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Files/FileLoop.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"

#include <optional>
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
