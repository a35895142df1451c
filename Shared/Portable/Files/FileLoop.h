// Walks the entries of one directory whose names match a pattern (see
// FileNamePattern.h; an empty pattern is "*.*"), never "." or "..". A
// directory that is missing, or is not one, gives an empty loop, and asking it
// for its current entry raises FileLoopUninitialized.
//
//   for (FileLoop loop(directory, "*.txt"); loop.HasCurrent(); loop.Next())
//     Use(loop.Current());
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <dirent.h>

#include <cstdint>
#include <memory>

// The current entry of a loop over a missing directory was asked for.
class FileLoopUninitialized : public DebuggableException {};

class FileLoop {
public:
  // With skipIllegalNames the pattern is not tested: instead the entries whose
  // names FileName would refuse are passed over and counted. Names holding
  // "\", which a FileLocation would read as a separator, are always passed
  // over (and counted with the option). Raises InvalidFileAttrs when the
  // directory vanishes between its two look-ups.
  FileLoop(const FileLocation& directory, UTF8Ref pattern = UTF8Ref("*.*"), bool skipIllegalNames = false);
  FileLoop(const FileLoop&) = delete;
  FileLoop& operator=(const FileLoop&) = delete;
  ~FileLoop() = default;

  // True until the loop has ended.
  bool HasCurrent() const noexcept { return hasCurrent_; }
  // To the next accepted entry; nothing once ended.
  void Next();
  // The current entry, looked up now (a symbolic link is looked at itself);
  // after the end its accessors raise FileItemError.
  const FileItem& Current();
  const FileLocation& CurrentLocation() const noexcept { return current_; }
  // The current entry's name as the directory holds it.
  UTF8Ref CurrentName() const noexcept { return currentName_.Ref(); }
  // Ends the search.
  void Close() noexcept;

  bool Initialized() const noexcept { return initialized_; }
  std::uint64_t SkippedCount() const noexcept { return skipped_; }

private:
  struct DirectoryCloser {
    void operator()(DIR* directory) const noexcept { ::closedir(directory); }
  };

  bool Accepts(UTF8Ref name);

  FileLocation directory_;
  AutoUString<UTF8> pattern_;
  bool skipIllegalNames_;
  bool initialized_ = false;
  bool hasCurrent_ = false;
  std::uint64_t skipped_ = 0;
  std::unique_ptr<DIR, DirectoryCloser> search_;
  FileLocation current_;
  AutoUString<UTF8> currentName_;
  FileItem item_;
};
