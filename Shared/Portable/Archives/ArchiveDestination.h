// The directory an archive is extracted into, held open while names inside it
// are created. A name is walked one element at a time, each opened relative
// to the one before and never through a symbolic link, so nothing an entry
// names can land outside the directory. A name is refused with FormatError
// when it is absolute, holds "..", or has an element too long for a FileName.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <vector>

namespace WindowsPlatform {
class FileWritingPath;
}

class ArchiveDestination {
public:
  // Creates the directory with its missing parents and opens it.
  explicit ArchiveDestination(const FileLocation& directory);

  // The elements of an entry name separated by "/" or "\", without empty and
  // "." elements; raises FormatError, or the errors of FileName for a
  // forbidden byte.
  static std::vector<FileName> Elements(UTF8Ref name);

  // Creates the directory and its missing parents; none is the destination
  // itself. A link or a file on the way raises the open error of the file layer.
  void CreateDirectories(const std::vector<FileName>& elements);
  // Creates or empties the file, whose directory must exist, and opens it
  // into the path. No elements raise FormatError.
  void CreateFile(const std::vector<FileName>& elements, WindowsPlatform::FileWritingPath& file);

  const FileLocation& Location() const noexcept { return location_; }
  // The location of the first count elements below the destination.
  FileLocation LocationOf(const std::vector<FileName>& elements, std::size_t count) const;

private:
  // Opens the directory of the first count elements, creating missing ones
  // when asked to.
  OwnedDescriptor OpenDirectory(const std::vector<FileName>& elements, std::size_t count, bool create) const;

  FileLocation location_;
  OwnedDescriptor directory_;
};
