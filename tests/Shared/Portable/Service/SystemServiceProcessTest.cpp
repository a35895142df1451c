// Runs the tiny service program as a child process, the way systemd runs a
// unit of type simple, and stops it with a signal.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The child's standard output, read through a pipe.
class ServiceChild {
public:
  explicit ServiceChild(std::vector<std::string> arguments) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    readEnd_ = ends[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    // Whatever this process does with the stop signals, the child starts with
    // their default handling, as under systemd.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    arguments.insert(arguments.begin(), TINY_SERVICE_PATH);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int error = ::posix_spawn(&pid_, TINY_SERVICE_PATH, &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (error != 0) throw std::runtime_error("posix_spawn");
  }
  ServiceChild(const ServiceChild&) = delete;
  ServiceChild& operator=(const ServiceChild&) = delete;
  ~ServiceChild() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(readEnd_);
  }

  // Reads until the output holds the text or ends; a generous limit keeps a
  // broken child from hanging the test.
  bool WaitForOutput(const std::string& text) {
    while (output_.find(text) == std::string::npos) {
      if (!ReadSome()) return false;
    }
    return true;
  }

  // Reads the rest of the output and gives the exit status, -1 when the child
  // did not exit by itself.
  int Finish() {
    while (ReadSome()) {
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void Signal(int signalNumber) { ::kill(pid_, signalNumber); }
  const std::string& Output() const noexcept { return output_; }

private:
  bool ReadSome() {
    pollfd readable{readEnd_, POLLIN, 0};
    if (::poll(&readable, 1, 60000) <= 0) return false;
    char buffer[256];
    const ssize_t length = ::read(readEnd_, buffer, sizeof buffer);
    if (length <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(length));
    return true;
  }

  pid_t pid_ = 0;
  int readEnd_ = -1;
  std::string output_;
};

TEST(SystemServiceProcess, StopSignalEndsTheServiceCleanly) {
  struct Case {
    std::vector<std::string> arguments;
    int signalNumber;
    std::string output;
  } cases[] = {
      {{}, SIGTERM, "running\nstop calls: 1\n"},
      {{}, SIGINT, "running\nstop calls: 1\n"},
      {{"-d"}, SIGTERM, "Debugging Tiny Service.\nrunning\nStopping Tiny Service.\nstop calls: 1\n"},
  };
  for (const auto& c : cases) {
    ServiceChild child(c.arguments);
    ASSERT_TRUE(child.WaitForOutput("running\n")) << child.Output();
    child.Signal(c.signalNumber);
    // 1 is the status of a clean stop, declared a success in the unit.
    EXPECT_EQ(child.Finish(), 1) << child.Output();
    EXPECT_EQ(child.Output(), c.output);
  }
}

}  // namespace
