// Whole-file conversions between a plain file and its compressed ("##SC001")
// form. The target is created or emptied first, so after a failure it holds
// whatever was written so far.
#pragma once

class FileLocation;

// The target gets the framing with its check value.
void CompressFile(const FileLocation& source, const FileLocation& target);
// A source without the compressed head raises FileStartingBytesNotRecognized
// before any content is written, leaving the target empty.
void DecompressFile(const FileLocation& source, const FileLocation& target);
