// The file location of a request's URL path under a base directory. Segments
// are split at "/" and "\"; empty and "." segments are dropped and ".." takes
// back the segment before it, so the result never lies above the base. Each
// segment must be a legal file name (IllegalFileName, IllegalFileNameReserved
// otherwise). The path is not decoded here: pass the decoded path.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Text/UStringRef.h"

FileLocation AppendURLPath(const FileLocation& base, UTF8Ref path);
