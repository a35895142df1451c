// Removes a file that is no longer wanted (a child program's argument file)
// without letting the removal fail the caller's work.
#pragma once

class FileLocation;

// Deletes the file when the path names an item; a missing path is left alone
// without a call, and any failure to delete (a directory, no permission) is
// dropped.
void DeleteFileIfExists(const FileLocation& path) noexcept;
