#include "Shared/CustomSites/MirrorSiteLocation.h"

#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/Net/RelayProtocol.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <string>

FileLocation MirrorSiteLocation(const FileLocation& directory, std::uint64_t siteID, std::uint32_t siteVersion,
                                const ManyVersion& versionVector) {
  const bool replicated = !(versionVector == ManyVersion());
  std::string name(replicated ? std::string_view("manymirror_") : MirrorSitePrefix);
  name += FormatDecimalU64(siteID, 1).View();
  name += '_';
  name += FormatDecimalU32(siteVersion, 1).View();
  if (replicated) {
    name += '_';
    name += FormatDecimalU32(versionVector.Checksum(), 1).View();
  }
  return directory.Child(FileName(UTF8Ref(name)));
}
