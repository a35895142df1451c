#include "RootServer/RegistryLocations.h"

FileLocation DefaultUploadBufferDir(const FileLocation& serverFolder) {
  return FileLocation(serverFolder, UTF8Ref(DefaultUploadBufferSubfolder));
}
