// Names of the files a site mirror directory holds for each many-version of a
// site (directory listings, full-site and difference archives, all named by
// the many-version's digest), and the gather cache, which keeps every site
// file once per allowed signature digest under "{hex digest}.{algorithm}".
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/MIME/FileListReceiver.h"
#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/Text/AutoUString.h"

// 40 lower-case hexadecimal digits: the SHA-1 of the many-version's text form.
AutoUString<UTF8> ManyVersionDigest(const ManyVersion& manyVersion);

// Children of the site mirror directory; nothing is created.
FileLocation ManyDirListLocation(const FileLocation& siteMirrorDirectory, const ManyVersion& manyVersion);
FileLocation CompressedManyDirListLocation(const FileLocation& siteMirrorDirectory, const ManyVersion& manyVersion);
FileLocation AllDiffsLocation(const FileLocation& siteMirrorDirectory, const ManyVersion& manyVersion);
FileLocation FullSiteLocation(const FileLocation& siteMirrorDirectory, const ManyVersion& manyVersion);
FileLocation DiffSiteLocation(const FileLocation& siteMirrorDirectory, const ManyVersion& older,
                              const ManyVersion& newer);

// Caches every file directly in the source directory whose name does not
// begin with "__" (listings and archives), and "__maillist", once per allowed
// signature algorithm; a cached name that exists is kept.
void CopySiteFilesToGatherCache(const FileLocation& gatherCache, const FileLocation& sourceDirectory);

// The cached copy of a listed file: the entry's hash-addressed name, else the
// first of its digests of an allowed algorithm that is cached. When none is
// cached, the first candidate (which does not exist). A hash-addressed name
// that is no single valid file name is passed over, so a listing can never
// point outside the cache.
FileLocation FindCachedFile(const FileLocation& gatherCache, const FileListEntry& entry);
