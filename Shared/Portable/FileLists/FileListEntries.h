// The small operations on file-list entries: making one from its read fields
// (which splits the name into directory part and file name), the order of
// entry keys, the digest list rules (at most one digest per
// algorithm) and the identity key of a transformed file.
#pragma once

#include "Shared/Portable/MIME/FileListReceiver.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <string>
#include <vector>

struct AgentTransform;
class OpenSSLHashValue;

// The file name is the text after the last "/" or "\" of the name (the whole
// name without one); a "NONCLIENTFILEPATH" entry keeps as its name the part up
// to and including that separator. A file name that is no valid path element
// raises the errors of FileName.
FileListEntry MakeFileListEntry(UTF8Ref type, UTF8Ref url, UTF8Ref name, std::int64_t modificationTime,
                                std::uint64_t size, std::vector<FileListDigest> digests,
                                const ManyVersion& creationVersion, const ManyVersion& modificationVersion,
                                UTF8Ref haURLName);

// Entry keys ordered byte by byte after ASCII lower-casing, a proper prefix
// first.
int CompareEntryFileNames(const FileName& a, const FileName& b) noexcept;

bool HasSHA1Digest(const std::vector<FileListDigest>& digests) noexcept;
// Appends the digest unless one of the same algorithm is there; returns
// whether it did.
bool AddDigest(std::vector<FileListDigest>& digests, const FileListDigest& digest);
// The same length and, position by position, the same algorithm and digest.
bool DigestsEqual(const std::vector<FileListDigest>& a, const std::vector<FileListDigest>& b) noexcept;
// The list form of a hash value: its algorithm's name and its lower-case hex.
FileListDigest ToFileListDigest(const OpenSSLHashValue& value);

// One byte (1 for SHA-1, 2 otherwise), the transform's binary form, the size
// as 8 bytes most significant first, then the raw digest for SHA-1 or the
// algorithm's name, ":" and the raw digest for the others.
std::string MakeTransformedFileKey(const AgentTransform& transform, std::uint64_t size, const OpenSSLHashValue& hash);
