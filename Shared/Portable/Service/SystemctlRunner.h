// Runs systemctl, the control program of the systemd service manager, and
// gives its exit status. The arguments go to the program as a vector, never
// through a shell. Tests put a recording runner in the place of the real one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class SystemctlRunner {
public:
  virtual ~SystemctlRunner() = default;

  // False where there is no systemctl: systemd does not manage this system's
  // services.
  virtual bool IsAvailable() = 0;
  // Runs "systemctl {arguments}" and waits for it: its exit status, or 128
  // plus the signal's number when a signal ended it.
  virtual int Run(const std::vector<std::string>& arguments) = 0;
};

// The real systemctl, found in the directories of a PATH-style list, sharing
// this process's standard output and error so its messages reach the user.
class ProcessSystemctlRunner : public SystemctlRunner {
public:
  // A list of directories separated by ":"; empty entries are skipped.
  explicit ProcessSystemctlRunner(std::string_view searchPath);

  bool IsAvailable() override;
  // Raises Windows::Error when the program cannot be started or waited for.
  int Run(const std::vector<std::string>& arguments) override;

  // The program found, empty when there is none.
  const std::string& ProgramPath() const noexcept { return programPath_; }

private:
  std::string programPath_;
};

// The directories of the PATH variable, or the usual ones when it is unset.
std::string DefaultSystemctlSearchPath();
