// The paths of a file-list entry. A read "NONCLIENTFILEPATH" entry holds its
// directory part as name and its last element as file name, so its full name
// is the two joined; other entries, and those built whole, hold it as name.
#pragma once

#include "Shared/Portable/MIME/FileListReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"

// The directory part joined with the file name for "NONCLIENTFILEPATH"
// entries that have one, the file name alone for the others.
AutoUString<UTF8> FileListEntryPath(const FileListEntry& entry);

// The name as a list gives it: the directory part joined with the file name
// for "NONCLIENTFILEPATH" entries that have one, the name for the others.
AutoUString<UTF8> FileListEntryListedName(const FileListEntry& entry);
