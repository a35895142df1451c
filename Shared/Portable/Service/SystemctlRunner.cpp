#include "Shared/Portable/Service/SystemctlRunner.h"

#include "Shared/Portable/Exceptions/WindowsError.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

ProcessSystemctlRunner::ProcessSystemctlRunner(std::string_view searchPath) {
  while (programPath_.empty() && !searchPath.empty()) {
    const std::size_t colon = searchPath.find(':');
    const std::string_view directory = searchPath.substr(0, colon);
    searchPath = colon == std::string_view::npos ? std::string_view() : searchPath.substr(colon + 1);
    if (directory.empty()) continue;
    std::string candidate(directory);
    candidate += "/systemctl";
    if (IsExecutableFile(candidate)) programPath_ = std::move(candidate);
  }
}

bool ProcessSystemctlRunner::IsAvailable() { return !programPath_.empty(); }

int ProcessSystemctlRunner::Run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  std::string programName = "systemctl";
  argv.push_back(programName.data());
  std::vector<std::string> copies(arguments);
  for (auto& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  ThrowWindowsErrorIfNonZero(
      static_cast<std::uint32_t>(::posix_spawn(&child, programPath_.c_str(), nullptr, nullptr, argv.data(), environ)));
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) ThrowLastWindowsError();
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

std::string DefaultSystemctlSearchPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";
}
