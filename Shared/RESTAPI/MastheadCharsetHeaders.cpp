#include "Shared/RESTAPI/MastheadCharsetHeaders.h"

#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Masthead/MastheadHeaderSetMaker.h"
#include "Shared/Portable/Masthead/MastheadMaker.h"

#include <string>

MastheadHeaderFields ReadMastheadCharsetHeaders(const FileLocation& mastheadFile) {
  const std::string text = ReadMastheadFileText(mastheadFile);
  MastheadHeaderFields fields;
  MastheadPartRanges ranges;
  MastheadHeaderSetMaker headers;
  headers.Bind(fields, MastheadFormatVersion);
  MastheadPartLocator parts;
  parts.Reset(ranges);
  ParseUnverifiedMasthead(ConstData(text), headers, parts);
  return fields;
}
