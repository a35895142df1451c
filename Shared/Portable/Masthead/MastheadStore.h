// The process's mastheads, one per gathered site, found by the site's gather
// URL (compared without ASCII case). Every operation holds the store's lock
// for its whole run and every read returns a copy, so no caller ever holds a
// reference into the store.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <mutex>
#include <vector>

class FileLocation;

// "A masthead was requested which does not exist."
class MastheadDoesNotExistException : public ExceptionPL {
public:
  MastheadDoesNotExistException();
};

class MastheadStore {
public:
  static MastheadStore& Instance();

  MastheadStore() = default;
  MastheadStore(const MastheadStore&) = delete;
  MastheadStore& operator=(const MastheadStore&) = delete;

  // Replaces every entry of the same gather URL; returns a copy of what was
  // stored.
  Masthead Add(const Masthead& masthead);
  // Reads and verifies the file (while the lock is held), then adds it. The
  // store is unchanged when the read fails.
  Masthead AddFromFile(const FileLocation& location, MastheadSignerKinds signerKinds);
  void Remove(UTF8Ref gatherURL);
  bool Contains(UTF8Ref gatherURL) const;
  // MastheadDoesNotExistException when none is stored for the URL.
  Masthead Get(UTF8Ref gatherURL) const;

private:
  Masthead AddLocked(const Masthead& masthead);
  void RemoveLocked(UTF8Ref gatherURL);

  mutable std::mutex lock_;
  std::vector<Masthead> mastheads_;
};

// Whether two files hold the same bytes: two missing files do, a missing and
// an existing one do not. Never raises: any failure gives false.
bool FilesHaveSameContents(const FileLocation& a, const FileLocation& b) noexcept;
