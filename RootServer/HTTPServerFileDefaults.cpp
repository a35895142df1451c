#include "RootServer/HTTPServerFileDefaults.h"

FileLocation WebRootFolder(const FileLocation& serverFolder) {
  return FileLocation(serverFolder, UTF8Ref(WebRootFolderSuffix));
}

FileLocation DefaultCertificateFile(const FileLocation& serverFolder) {
  return FileLocation(serverFolder, UTF8Ref(DefaultCertificateFileSuffix));
}

FileLocation DefaultPrivateKeyFile(const FileLocation& serverFolder) {
  return FileLocation(serverFolder, UTF8Ref(DefaultPrivateKeyFileSuffix));
}
