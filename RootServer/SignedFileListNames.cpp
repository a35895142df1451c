#include "RootServer/SignedFileListNames.h"

const FileName& ArchiveFileName() {
  static const FileName name(UTF8Ref("Archive.dat"));
  return name;
}

const FileName& IndexFileName() {
  static const FileName name(UTF8Ref("Index.txt"));
  return name;
}

const FileName& IndexTemporaryFileName() {
  static const FileName name(UTF8Ref("Index.tmp"));
  return name;
}
