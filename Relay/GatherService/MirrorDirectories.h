// Names of the files a site mirror directory holds for each many-version of a
// site (directory listings, full-site and difference archives, all named by
// the many-version's digest), and the gather cache, which keeps every site
// file once per allowed signature digest under "{hex digest}.{algorithm}".
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/MIME/FileListReceiver.h"
#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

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

// Removes what a site no longer serves: of the many-version listings in the
// site mirror directory, only those of the `keep` greatest many-versions stay,
// with every file whose name holds one of their digests and their
// "manymirror_" copies in the mirror sites root; every other file of the
// directory and copy of the site goes. When a file went, the gather cache
// loses the files that no listing (any site's many-version listing, any
// version folder's "__sdirlist" in the site folder) names. Failures to
// delete one item are logged under "debug" and passed over.
void Cleanup(const FileLocation& siteMirrorDirectory, const FileLocation& mirrorSitesRoot,
             const FileLocation& siteFolder, const FileLocation& gatherCache, std::uint32_t siteID,
             std::uint32_t keep);
