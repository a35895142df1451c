#include "Shared/Portable/Platform/ChildProcess.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"
#include "Shared/Portable/Platform/Thread.h"
#include "Shared/Portable/Platform/Timeout.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

std::vector<std::string> SplitArgumentText(UTF8Ref text) {
  std::vector<std::string> arguments;
  const std::string_view rest = text.View();
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  for (std::size_t i = 0; i < rest.size();) {
    const char c = rest[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      if (inArgument) arguments.push_back(std::exchange(current, std::string()));
      inArgument = false;
      ++i;
      continue;
    }
    inArgument = true;
    if (c == '\\') {
      std::size_t backslashes = 0;
      while (i < rest.size() && rest[i] == '\\') ++backslashes, ++i;
      if (i < rest.size() && rest[i] == '"') {
        current.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          current += '"';
          ++i;
        }
      } else {
        current.append(backslashes, '\\');
      }
      continue;
    }
    if (c == '"')
      quoted = !quoted;
    else
      current += c;
    ++i;
  }
  if (inArgument) arguments.push_back(std::move(current));
  return arguments;
}

// The child's process: reaped, its status kept, by whichever copy first sees
// it ended. Every look at the process happens under the lock, so a signal is
// never sent to a process identifier that has been reaped and may belong to
// another process already.
class ChildProcess::ProcessHandle {
public:
  ProcessHandle() noexcept = default;
  ProcessHandle(const ProcessHandle&) = delete;
  ProcessHandle& operator=(const ProcessHandle&) = delete;
  // Reaps an ended child; a child still running gets a thread that reaps it
  // when it ends, so that it never lingers as a zombie.
  ~ProcessHandle() {
    if (pid_ <= 0 || HasEnded()) return;
    try {
      StartDetachedThread(&ReapWhenEnded, reinterpret_cast<void*>(static_cast<std::intptr_t>(pid_)));
    } catch (...) {
      // No thread to be had: the ended child stays a zombie until this
      // process ends, which is all that is lost.
    }
  }

  void Adopt(pid_t pid) noexcept { pid_ = pid; }

  bool HasEnded() {
    const std::lock_guard lock(mutex_);
    return PollLocked();
  }

  std::optional<int> ExitCode() {
    const std::lock_guard lock(mutex_);
    PollLocked();
    return exitCode_;
  }

  void Kill() {
    const std::lock_guard lock(mutex_);
    if (!PollLocked()) ::kill(pid_, SIGKILL);
  }

private:
  static void ReapWhenEnded(void* pid) {
    while (::waitpid(static_cast<pid_t>(reinterpret_cast<std::intptr_t>(pid)), nullptr, 0) < 0 && errno == EINTR) {
    }
  }

  bool PollLocked() {
    if (ended_) return true;
    int status = 0;
    pid_t reaped = 0;
    do {
      reaped = ::waitpid(pid_, &status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == 0) return false;
    // Any failure means the child is no longer ours to wait for (ECHILD:
    // someone reaped it, or children are set to be discarded); it has ended.
    ended_ = true;
    if (reaped == pid_) exitCode_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return true;
  }

  std::mutex mutex_;
  pid_t pid_ = 0;
  bool ended_ = false;
  std::optional<int> exitCode_;
};

// The write end of the child's input pipe. Whole writes are serialised, so
// the bytes of two copies writing at once never interleave.
class ChildProcess::InputWriter {
public:
  explicit InputWriter(OwnedDescriptor pipe) noexcept : pipe_(std::move(pipe)) {}

  void Write(ConstData bytes) {
    const std::lock_guard lock(mutex_);
    // A write to a pipe nobody reads raises SIGPIPE in the writing thread,
    // which would end the process. Block it for the write and take back the
    // signal this write caused, leaving one that was pending before.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    sigset_t previousMask;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);

    int error = 0;
    while (!bytes.Empty()) {
      const ssize_t written = ::write(pipe_.Get(), bytes.begin, bytes.Length());
      if (written < 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
      }
      bytes.begin += written;
    }
    if (error == EPIPE && !pendingBefore) {
      const timespec noWait{};
      while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    if (error != 0) ThrowWindowsError(Windows::Error(static_cast<std::uint32_t>(error)));
  }

private:
  std::mutex mutex_;
  OwnedDescriptor pipe_;
};

ChildProcess::ChildProcess() noexcept = default;
ChildProcess::ChildProcess(const ChildProcess& other) noexcept = default;
ChildProcess::ChildProcess(ChildProcess&& other) noexcept = default;
ChildProcess& ChildProcess::operator=(const ChildProcess& other) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept = default;
ChildProcess::~ChildProcess() = default;

namespace {

// The posix_spawn functions return their error number.
void Check(int result) { ThrowWindowsErrorIfNonZero(static_cast<std::uint32_t>(result)); }

class SpawnFileActions {
public:
  SpawnFileActions() { Check(posix_spawn_file_actions_init(&actions_)); }
  SpawnFileActions(const SpawnFileActions&) = delete;
  SpawnFileActions& operator=(const SpawnFileActions&) = delete;
  ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
  posix_spawn_file_actions_t* Get() noexcept { return &actions_; }

private:
  posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
public:
  SpawnAttributes() { Check(posix_spawnattr_init(&attributes_)); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  posix_spawnattr_t* Get() noexcept { return &attributes_; }

private:
  posix_spawnattr_t attributes_;
};

}  // namespace

void ChildProcess::Start(const FileLocation& program, UTF8Ref argumentText, bool withInput) {
  if (program.Empty()) throw EmptyFileLocationError();
  std::string path = program.GetNativePath();
  if (argumentText.View().find('\0') != std::string_view::npos) ThrowWindowsError(Windows::Error(EINVAL));
  std::vector<std::string> arguments = SplitArgumentText(argumentText);
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(path.data());
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  SpawnFileActions actions;
  SharingPtr<InputWriter> input;
  OwnedDescriptor inputReadEnd;
  if (withInput) {
    int ends[2];
    // Close-on-exec, so that no other child started meanwhile inherits them;
    // the copy placed on the child's descriptor 0 loses the flag.
    ThrowLastWindowsErrorIfFalse(::pipe2(ends, O_CLOEXEC) == 0);
    inputReadEnd.Reset(ends[0]);
    input = SharingPtr<InputWriter>(new InputWriter(OwnedDescriptor(ends[1])));
    Check(posix_spawn_file_actions_adddup2(actions.Get(), inputReadEnd.Get(), STDIN_FILENO));
  } else {
    Check(posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0));
  }
  Check(posix_spawn_file_actions_addclosefrom_np(actions.Get(), STDERR_FILENO + 1));

  SpawnAttributes attributes;
  sigset_t noSignals;
  sigemptyset(&noSignals);
  sigset_t allSignals;
  sigfillset(&allSignals);
  Check(posix_spawnattr_setsigmask(attributes.Get(), &noSignals));
  Check(posix_spawnattr_setsigdefault(attributes.Get(), &allSignals));
  Check(posix_spawnattr_setflags(attributes.Get(),
                                 POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));

  // Made before the child exists, so that nothing can fail between its start
  // and the moment a handle owns it.
  SharingPtr<ProcessHandle> process(new ProcessHandle());
  pid_t pid = 0;
  Check(posix_spawn(&pid, path.c_str(), actions.Get(), attributes.Get(), argv.data(), environ));
  process->Adopt(pid);

  process_ = std::move(process);
  input_ = std::move(input);
}

bool ChildProcess::IsRunning() const { return process_ && !process_->HasEnded(); }

bool ChildProcess::WaitForExit(std::int64_t timeoutMicroseconds) const {
  if (!process_) return true;
  const std::int64_t start = GetMonotonicTime();
  // The child is polled, with pauses that grow from 1 to 20 milliseconds, so
  // that copies on several threads can wait at once.
  std::int64_t pause = 1000;
  while (!process_->HasEnded()) {
    const std::int64_t waited = GetMonotonicTime() - start;
    if (timeoutMicroseconds != InfiniteTimeout && waited >= timeoutMicroseconds) return false;
    std::int64_t sleep = pause;
    if (timeoutMicroseconds != InfiniteTimeout) sleep = std::min(sleep, timeoutMicroseconds - waited);
    const timespec interval{static_cast<time_t>(sleep / 1000000), static_cast<long>(sleep % 1000000 * 1000)};
    ::nanosleep(&interval, nullptr);
    pause = std::min<std::int64_t>(pause * 2, 20000);
  }
  return true;
}

std::optional<int> ChildProcess::ExitCode() const {
  if (!process_) return std::nullopt;
  return process_->ExitCode();
}

void ChildProcess::Terminate() {
  if (!process_) return;
  process_->Kill();
  process_.Release();
  input_.Release();
}

void ChildProcess::WriteInput(ConstData bytes) const {
  if (!input_) ThrowWindowsError(Windows::Error(EBADF));
  input_->Write(bytes);
}

void ChildProcess::CloseInput() noexcept { input_.Release(); }
