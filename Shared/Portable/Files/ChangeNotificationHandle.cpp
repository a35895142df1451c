#include "Shared/Portable/Files/ChangeNotificationHandle.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Platform/Timeout.h"

#include <cerrno>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace {

std::uint32_t InotifyMask(std::uint32_t filter) {
  // The directory itself going away always ends what the handle can see.
  std::uint32_t mask = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  if ((filter & (FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME)) != 0)
    mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  if ((filter & FILE_NOTIFY_CHANGE_SIZE) != 0) mask |= IN_MODIFY;
  if ((filter & FILE_NOTIFY_CHANGE_LAST_WRITE) != 0) mask |= IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB;
  return mask;
}

[[noreturn]] void RaiseLastError() {
  const auto code = static_cast<std::uint32_t>(errno);
  ThrowWindowsError(Windows::Error(code));
}

}  // namespace

ChangeNotificationHandle::ChangeNotificationHandle(const FileLocation& directory, std::uint32_t filter) {
  const std::string native = directory.GetNativePath();
  OwnedDescriptor notifications(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!notifications.IsOpen()) RaiseLastError();
  if (::inotify_add_watch(notifications.Get(), native.c_str(), InotifyMask(filter)) < 0) RaiseLastError();
  notifications_ = std::move(notifications);
}

bool ChangeNotificationHandle::Wait(std::uint32_t timeoutMilliseconds) {
  if (Empty()) return false;
  pollfd watched{notifications_.Get(), POLLIN, 0};
  const int timeout = timeoutMilliseconds == InfiniteWaitMilliseconds
                          ? -1
                          : static_cast<int>(std::min<std::uint32_t>(timeoutMilliseconds,
                                                                     std::numeric_limits<int>::max()));
  for (;;) {
    const int ready = ::poll(&watched, 1, timeout);
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) RaiseLastError();
  }
}

void ChangeNotificationHandle::Rearm() {
  if (Empty()) return;
  alignas(inotify_event) char events[4096];
  for (;;) {
    const ssize_t got = ::read(notifications_.Get(), events, sizeof events);
    if (got > 0) continue;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno != EAGAIN) RaiseLastError();
    return;
  }
}

void WatchDirectory(const FileLocation& directory, ChangeNotificationHandle& handle) {
  handle = ChangeNotificationHandle();
  handle = ChangeNotificationHandle(directory, ChangeNotificationHandle::StandardFilter);
}

bool HasDirectoryChanged(ChangeNotificationHandle& handle) {
  if (!handle.Wait(0)) return false;
  handle.Rearm();
  return true;
}
