#include "Shared/RESTAPI/MastheadCharsetHeaders.h"

#include "Shared/Portable/Masthead/MastheadMaker.h"

MastheadHeaderFields ReadMastheadCharsetHeaders(const FileLocation& mastheadFile) {
  return ReadUnverifiedMastheadHeaders(mastheadFile);
}
