// Extracts a site archive, raw or in the compressed form, into a destination
// directory, entry by entry in stream order: a later file of the same name
// replaces an earlier one, and what was extracted before a failure stays.
// Nothing is written outside the destination (see ArchiveDestination), and
// archives from outside are bounded in bytes and in entries.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstdint>

class DataReader;
class FileLocation;

// More entries than the caller admits.
class ArchiveEntryLimitExceeded : public DebuggableException {};

// Far more than any site holds, far fewer than a stream of empty entries can
// claim.
inline constexpr std::uint64_t DefaultArchiveEntryLimit = 1000000;

// The untrusted byte limit (0 for none) bounds the inflated bytes of the
// compressed form and the bytes read of a raw archive: beyond it
// UntrustedByteLimitExceeded is raised. A malformed entry raises FormatError,
// a stream cut short NoMoreData (also for one shorter than 8 bytes).
void ExtractArchive(DataReader& archive, const FileLocation& destination, std::uint64_t untrustedByteLimit,
                    std::uint64_t entryLimit = DefaultArchiveEntryLimit);
// The same from an archive file.
void ExtractArchive(const FileLocation& archive, const FileLocation& destination, std::uint64_t untrustedByteLimit,
                    std::uint64_t entryLimit = DefaultArchiveEntryLimit);
