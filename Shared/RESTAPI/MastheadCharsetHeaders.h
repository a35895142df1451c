// The character-set headers of a masthead file read before the cryptographic
// library is bound: the file's headers without its signature. Use the result
// only where a forged value can do no more harm than a wrong setting would.
#pragma once

#include "Shared/Portable/Masthead/MastheadHeaderFields.h"

class FileLocation;

// Every header of the file, unverified; the file layer's errors and
// NotAMasthead pass through.
MastheadHeaderFields ReadMastheadCharsetHeaders(const FileLocation& mastheadFile);
