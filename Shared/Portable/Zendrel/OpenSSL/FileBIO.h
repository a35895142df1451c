// File BIOs opened on a FileLocation; the file is closed when the BIO is freed.
// Files written here are created readable and writable by their owner only
// (0600), since keys are among what is written. Files that hold trust anchors
// are read only when nobody but the service account (or root) can change them.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoBIO.h"

class FileLocation;

// BIO_read_filenameFailed, with the system's reason queued.
AutoBIO OpenFileBIOForReading(const FileLocation& location);
// Creates or truncates the file with mode 0600 (an existing file's mode is set
// to 0600) and never follows a symbolic link at the location.
// BIO_write_filenameFailed, with the system's reason queued.
AutoBIO OpenFileBIOForWriting(const FileLocation& location);

// Opens a file of trust anchors (built-in roots, registrars, equivalent
// certificate pairs): a regular file, not a symbolic link, owned by the
// service account or root and not writable by group or others, in a directory
// of the same kind (or a sticky one). UntrustedAnchorFile otherwise;
// BIO_read_filenameFailed when it cannot be opened at all.
AutoBIO OpenTrustAnchorFileBIO(const FileLocation& location);

// "Refused to read trust anchors from {p}: {e}"
class UntrustedAnchorFile : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};
