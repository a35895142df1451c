#include "Shared/Portable/Net/URLPathFunctions.h"

UTF8Ref StripLeadingSlash(UTF8Ref path) noexcept {
  if (!path.Empty() && *path.begin == '/') return UTF8Ref(path.begin + 1, path.end);
  return path;
}

bool IsAbsolutePath(UTF8Ref path) noexcept { return !path.Empty() && *path.begin == '/'; }
