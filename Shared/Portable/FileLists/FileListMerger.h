// Merges the file lists it receives one after the other into one list. Each
// list's source versions say which changes it has seen; entry by entry the
// side that saw the other's change wins, entries the other side has seen and
// removed are dropped, and entries inconsistent with their own list are
// dropped too. Deliver hands on one header set and the entries ordered by
// file name (ASCII case ignored).
#pragma once

#include "Shared/Portable/MIME/FileListReceiver.h"

#include <vector>

class FileListMerger : public FileListReceiver {
public:
  FileListMerger() = default;

  // Forgets everything merged.
  void Reset();

  // The next list begins.
  void ReceiveHeaders(const FileListHeaderSet& headers) override;
  void ReceiveEntry(const FileListEntry& entry) override;
  // The current list is complete: its entries are merged with the earlier ones.
  void End() override;

  // The merged header set, the merged entries in order, then End.
  void Deliver(FileListReceiver& receiver) const;

private:
  ManyVersion mergedVersions_;    // of everything merged before the current list
  ManyVersion incomingVersions_;  // of the current list
  bool incomingIsNewer_ = false;
  FileListHeaderSet merged_;
  std::vector<FileListEntry> previous_;  // sorted by file name
  std::vector<FileListEntry> current_;
};
