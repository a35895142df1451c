// Watches one directory (not its subdirectories) for changes to its entries.
// The handle becomes signalled at the first change after it was made or last
// re-armed, and stays so until Rearm. A directory that disappears signals the
// handle once; watch it again with a new handle when it exists again.
// Failures raise Windows::Error with the system's code. Move-only.
#pragma once

#include "Shared/Portable/Platform/OwnedDescriptor.h"

#include <cstdint>

class FileLocation;

// What changes a handle reports.
inline constexpr std::uint32_t FILE_NOTIFY_CHANGE_FILE_NAME = 0x1;  // entries made, removed or renamed
inline constexpr std::uint32_t FILE_NOTIFY_CHANGE_DIR_NAME = 0x2;   // the same, for subdirectories
inline constexpr std::uint32_t FILE_NOTIFY_CHANGE_SIZE = 0x8;       // a file written
inline constexpr std::uint32_t FILE_NOTIFY_CHANGE_LAST_WRITE = 0x10;  // a file written or its times set

class ChangeNotificationHandle {
public:
  // What the system watches for everywhere: names, sizes and write times.
  static constexpr std::uint32_t StandardFilter =
      FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

  // The empty handle, which never becomes signalled.
  ChangeNotificationHandle() noexcept = default;
  // Starts watching; a missing directory raises Windows::Error (ENOENT),
  // an item that is not a directory ENOTDIR.
  ChangeNotificationHandle(const FileLocation& directory, std::uint32_t filter);

  bool Empty() const noexcept { return !notifications_.IsOpen(); }
  // Waits up to the time-out (0 polls, InfiniteWaitMilliseconds waits without
  // limit); true when a change has been seen. The empty handle gives false.
  bool Wait(std::uint32_t timeoutMilliseconds);
  // Forgets the changes seen so far, so that the handle waits for the next one.
  void Rearm();
  // The descriptor that becomes readable on a change, for callers that wait
  // on several things at once with poll; -1 for the empty handle.
  int Descriptor() const noexcept { return notifications_.Get(); }

private:
  OwnedDescriptor notifications_;
};

// Replaces the handle with one that watches the directory for StandardFilter
// changes. The handle is emptied first, so it stays empty when watching fails.
void WatchDirectory(const FileLocation& directory, ChangeNotificationHandle& handle);

// Polls the handle: true, and the handle re-armed, when the directory has
// changed since the handle was made or last re-armed.
bool HasDirectoryChanged(ChangeNotificationHandle& handle);
