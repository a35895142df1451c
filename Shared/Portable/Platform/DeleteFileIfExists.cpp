#include "Shared/Portable/Platform/DeleteFileIfExists.h"

#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileLocation.h"

void DeleteFileIfExists(const FileLocation& path) noexcept {
  if (path.GetAttributes() == INVALID_FILE_ATTRIBUTES) return;
  try {
    path.DeleteFile();
  } catch (...) {
  }
}
