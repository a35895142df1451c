#include "Shared/Portable/Files/TemporaryDirectoryLocation.h"

#include "Shared/Portable/Files/RetryFileOperation.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"

TemporaryDirectoryLocation::TemporaryDirectoryLocation(const FileLocation& parent)
    : location_(FileLocation::CreateTemporaryDirectory(parent, UTF8Ref("temp"))) {}

TemporaryDirectoryLocation::~TemporaryDirectoryLocation() {
  if (released_) return;
  try {
    location_.DeleteExistingTree();
  } catch (...) {
    try {
      if (IsLogCategoryEnabled("debug"))
        LogLine(UTF8Ref("debug")) << "Unable to delete TemporaryDirectoryLocation " << location_.Path().Ref();
    } catch (...) {
      // Logging is best effort here.
    }
  }
}

void TemporaryDirectoryLocation::MoveTo(const FileLocation& target) {
  ForceRename(location_, target);
  released_ = true;
}
