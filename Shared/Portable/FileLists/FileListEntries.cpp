#include "Shared/Portable/FileLists/FileListEntries.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Zendrel/OpenSSL/AgentTransform.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"

#include <algorithm>
#include <string_view>
#include <utility>

FileListEntry MakeFileListEntry(UTF8Ref type, UTF8Ref url, UTF8Ref name, std::int64_t modificationTime,
                                std::uint64_t size, std::vector<FileListDigest> digests,
                                const ManyVersion& creationVersion, const ManyVersion& modificationVersion,
                                UTF8Ref haURLName) {
  FileListEntry entry;
  entry.type = CopiedUString<UTF8>(type);
  entry.url = CopiedUString<UTF8>(url);
  entry.modificationTime = modificationTime;
  entry.size = size;
  entry.digests = std::move(digests);
  entry.creationVersion = creationVersion;
  entry.modificationVersion = modificationVersion;
  entry.haURLName = CopiedUString<UTF8>(haURLName);

  const std::string_view text = name.View();
  const std::size_t separator = text.find_last_of("/\\");
  if (separator == std::string_view::npos) {
    entry.name = CopiedUString<UTF8>(name);
    entry.fileName = FileName(name);
  } else {
    entry.fileName = FileName(UTF8Ref(text.substr(separator + 1)));
    entry.name = CopiedUString<UTF8>(type.View() == NonClientFilePathEntryType ? UTF8Ref(text.substr(0, separator + 1))
                                                                               : name);
  }
  return entry;
}

int CompareEntryFileNames(const FileName& a, const FileName& b) noexcept {
  return CompareIgnoringCase(a.Text(), b.Text());
}

bool HasSHA1Digest(const std::vector<FileListDigest>& digests) noexcept {
  return std::any_of(digests.begin(), digests.end(), [](const FileListDigest& d) {
    return HashAlgorithmFromMicalg(d.algorithm.Ref()) == HashAlgorithms::SHA1;
  });
}

bool AddDigest(std::vector<FileListDigest>& digests, const FileListDigest& digest) {
  const int algorithm = HashAlgorithmFromMicalg(digest.algorithm.Ref());
  const bool present = std::any_of(digests.begin(), digests.end(), [&](const FileListDigest& d) {
    return HashAlgorithmFromMicalg(d.algorithm.Ref()) == algorithm;
  });
  if (present) return false;
  digests.push_back(digest);
  return true;
}

bool DigestsEqual(const std::vector<FileListDigest>& a, const std::vector<FileListDigest>& b) noexcept {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FileListDigest& x, const FileListDigest& y) {
    return HashAlgorithmFromMicalg(x.algorithm.Ref()) == HashAlgorithmFromMicalg(y.algorithm.Ref()) &&
           x.hex == y.hex;
  });
}

FileListDigest ToFileListDigest(const OpenSSLHashValue& value) {
  return FileListDigest{CopiedUString<UTF8>(value.AlgorithmName()), value.ToHexStdString()};
}

std::string MakeTransformedFileKey(const AgentTransform& transform, std::uint64_t size, const OpenSSLHashValue& hash) {
  const bool sha1 = hash.Algorithm() == HashAlgorithms::SHA1;
  std::string key(1, sha1 ? '\1' : '\2');
  key += WriteAgentTransform(transform);
  for (int shift = 56; shift >= 0; shift -= 8) key.push_back(static_cast<char>((size >> shift) & 0xFF));
  if (!sha1) {
    key += hash.AlgorithmName().View();
    key.push_back(':');
  }
  key += hash.Bytes().View();
  return key;
}
