#include "Shared/Portable/Net/SocketSystem.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

constexpr std::uint32_t WaitSliceMilliseconds = 250;

struct SocketSystemState {
  std::mutex lock;
  SocketSystemStatus status = SocketSystemStatus::None;
  int lastError = 0;
  bool started = false;
};

SocketSystemState& State() {
  static SocketSystemState state;
  return state;
}

// 0 when a TCP socket of either family can be made, else the errno.
int TryMakeSocket() noexcept {
  int error = 0;
  for (const int family : {AF_INET6, AF_INET}) {
    const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (socket >= 0) {
      ::close(socket);
      return 0;
    }
    error = errno;
  }
  return error;
}

}  // namespace

UTF8Ref SocketStatusName(std::uint32_t status) noexcept {
  switch (static_cast<SocketSystemStatus>(status)) {
    case SocketSystemStatus::Success:
      return UTF8Ref("Success");
    case SocketSystemStatus::WrongVersion:
      return UTF8Ref("Wrong Version");
    case SocketSystemStatus::Error:
      return UTF8Ref("Error");
    case SocketSystemStatus::TimedOut:
      return UTF8Ref("Timed Out");
    case SocketSystemStatus::Stopped:
      return UTF8Ref("Stopped");
    default:
      return UTF8Ref("Unknown");
  }
}

bool StartSocketSystem(std::int32_t retries, std::uint32_t waitMilliseconds, const std::function<bool()>& stopCheck) {
  SocketSystemState& state = State();
  const std::lock_guard hold(state.lock);
  for (;;) {
    state.lastError = TryMakeSocket();
    state.status = state.lastError == 0 ? SocketSystemStatus::Success : SocketSystemStatus::Error;
    if (state.lastError == 0 || retries <= 0) break;
    for (std::uint32_t waited = 0; waited < waitMilliseconds; waited += WaitSliceMilliseconds) {
      if (stopCheck && stopCheck()) {
        state.status = SocketSystemStatus::Stopped;
        state.started = false;
        return false;
      }
      std::this_thread::sleep_for(
          std::chrono::milliseconds(std::min(WaitSliceMilliseconds, waitMilliseconds - waited)));
    }
    --retries;
  }
  state.started = state.status == SocketSystemStatus::Success;
  return state.started;
}

AutoUString<UTF8> SocketSystemStatusText() {
  SocketSystemState& state = State();
  const std::lock_guard hold(state.lock);
  AutoUString<UTF8> text;
  if (state.started) return text;
  text.Append(SocketStatusName(static_cast<std::uint32_t>(state.status)));
  text.Append(UTF8Ref(" with error code "));
  text.Append(FormatDecimalI32(state.lastError, 1).Ref());
  return text;
}
