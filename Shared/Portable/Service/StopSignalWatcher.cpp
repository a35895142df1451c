#include "Shared/Portable/Service/StopSignalWatcher.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Platform/ThreadName.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace {

// The byte that tells the watcher thread to end; signals send their number.
constexpr unsigned char EndOfWatch = 0;

// A signal handler can only reach a process-wide object, and may do little
// more than write to a pipe. The pipe is made once and kept for the life of
// the process, so a handler still running on some thread as a watch ends never
// writes to a closed descriptor.
struct SignalPipe {
  int readEnd = -1;
  int writeEnd = -1;
};

const SignalPipe& TheSignalPipe() {
  static const SignalPipe pipe = [] {
    int ends[2];
    ThrowLastWindowsErrorIfFalse(::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0);
    return SignalPipe{ends[0], ends[1]};
  }();
  return pipe;
}

void SendByte(unsigned char byte) noexcept {
  // Non-blocking: a full pipe already holds a byte that wakes the watcher.
  while (::write(TheSignalPipe().writeEnd, &byte, 1) < 0 && errno == EINTR) {
  }
}

extern "C" void OnStopSignal(int signalNumber) {
  const int savedErrno = errno;
  SendByte(static_cast<unsigned char>(signalNumber));
  errno = savedErrno;
}

// Bytes left from an earlier watch (a signal after its end) are no request of
// this one.
void DrainSignalPipe() {
  unsigned char buffer[64];
  while (::read(TheSignalPipe().readEnd, buffer, sizeof buffer) > 0) {
  }
}

void InstallHandler(int signalNumber, struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGINT);
  // Calls interrupted on other threads resume rather than fail with EINTR.
  action.sa_flags = SA_RESTART;
  ThrowLastWindowsErrorIfFalse(::sigaction(signalNumber, &action, &previous) == 0);
}

}  // namespace

StopSignalWatcher::StopSignalWatcher(std::function<void()> onStop)
    : onStop_(std::move(onStop)), body_([this] { Watch(); }) {
  TheSignalPipe();
  DrainSignalPipe();
  InstallHandler(SIGTERM, previousTerminate_);
  try {
    InstallHandler(SIGINT, previousInterrupt_);
    try {
      thread_ = StartThread(body_);
    } catch (...) {
      ::sigaction(SIGINT, &previousInterrupt_, nullptr);
      throw;
    }
  } catch (...) {
    ::sigaction(SIGTERM, &previousTerminate_, nullptr);
    throw;
  }
}

StopSignalWatcher::~StopSignalWatcher() {
  SendByte(EndOfWatch);
  thread_.Reset();
  ::sigaction(SIGINT, &previousInterrupt_, nullptr);
  ::sigaction(SIGTERM, &previousTerminate_, nullptr);
}

void StopSignalWatcher::Watch() {
  SetCurrentThreadName("ServiceControl");
  bool stopped = false;
  for (;;) {
    pollfd readable{TheSignalPipe().readEnd, POLLIN, 0};
    if (::poll(&readable, 1, -1) < 0) continue;  // EINTR; nothing else can fail here
    unsigned char byte = 0;
    while (::read(TheSignalPipe().readEnd, &byte, 1) == 1) {
      if (byte == EndOfWatch) return;
      if (!stopped) {
        stopped = true;
        onStop_();
      }
    }
  }
}
