// The version folders that the database propagator writes for the site
// listings it takes from the database: one folder per site, origin server and
// version in the web root's "ruzozed" folder, holding the site's files, its
// signed directory list, its archive and the differences from the older
// versions that still have a folder. A difference archive holds, for each
// file of the newer list, the whole file (new), its difference data
// ("__dif_" + name, changed) or nothing (unchanged).
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <set>
#include <string>

class STDFileList;

// "{siteTag}_{serverID}_{version}" in the parent folder; a tag that makes no
// valid file name raises the FileName errors.
FileLocation SiteVersionDirectory(const FileLocation& parent, UTF8Ref siteTag, std::uint32_t serverID,
                                  std::uint32_t version);

// Names compared without ASCII case, the files a difference of the same run
// added or changed.
struct CaseInsensitiveLess {
  bool operator()(const std::string& a, const std::string& b) const noexcept;
};
using DifferenceNameSet = std::set<std::string, CaseInsensitiveLess>;

// Writes the raw difference archive from the older list to the newer one into
// the output file. Files come from the gather cache; a file difference between
// two digests is computed once per scratch folder. In single-site mode an
// unchanged file that an earlier difference of the run added or changed is
// written as a copy of the whole older file (RequiredValueWouldOverflow for one
// of 4 GiB or more).
void WriteSiteDifference(const FileLocation& output, const STDFileList& older, const STDFileList& newer,
                         const FileLocation& gatherCache, const FileLocation& scratch, DifferenceNameSet& names,
                         bool singleSite);

// For a new version above 1: the differences from the five newest older
// version folders of the same tag and origin into the new version's folder as
// "__diffsite" + k (compressed) and, together, "__alldiffs"; older version
// folders beyond those five are removed. A difference that fails is logged
// and left out.
void WriteSingleSiteDiffs(const STDFileList& newList, const FileLocation& newVersionFolder,
                          const FileLocation& gatherCache, const FileLocation& siteFolder, UTF8Ref siteTag,
                          std::uint32_t serverID, std::uint32_t version);

// The many-version files of a new many-version listing in the site mirror
// directory: the compressed differences from every other many-version listing
// there, and their compressed archive (with the "__alldiffs" file first when
// the source is one). A difference that fails is logged and left out.
void WriteManySiteDiffs(const STDFileList& newList, const ManyVersion& newManyVersion,
                        const FileLocation& allDiffsSource, const FileLocation& gatherCache,
                        const FileLocation& siteMirrorDirectory);

// What a written listing version became: the version and many-version the
// site now has, and where its files lie.
struct WrittenSiteListing {
  bool written = false;
  std::uint32_t version = 0;
  ManyVersion manyVersion;
  FileLocation location;
};

// Writes one listing version of a site: its version folder in the site folder
// (built in a fresh folder of the work folder and moved into place, replacing
// a folder of the same version), its files in the gather cache, and the
// many-version listing, full-site archive and differences in the site mirror
// directory. Nothing is written when the committed many-version covers the
// listing's. Any failure but that of a single difference raises, leaving the
// folders that were in place.
WrittenSiteListing WriteSiteListing(const FileLocation& siteMirrorDirectory, const FileLocation& gatherCache,
                                    UTF8Ref siteTag, std::uint32_t originServerID, std::uint32_t version,
                                    const ManyVersion& listingManyVersion, const ManyVersion& committedManyVersion,
                                    ConstData listing, ConstData fullSite, const FileLocation& siteFolder,
                                    const FileLocation& workFolder, const FileLocation& committedLocation);
