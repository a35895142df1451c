// Starting and watching the helper programs of test fixtures (a private KDC,
// a directory server, the tools that prepare them). Programs are started from
// an argument vector, never through a shell, with their output appended to a
// log file; every wait is bounded, and a failure throws std::runtime_error
// carrying what the programs wrote to that log.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace TestProcesses {

using Clock = std::chrono::steady_clock;

namespace Detail {

inline sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Binds a socket of the type to the loopback port (0: any) and returns the
// port it got, or 0 when the port is taken.
inline std::uint16_t BindFree(int type, std::uint16_t port) {
  const int s = ::socket(AF_INET, type, 0);
  if (s < 0) return 0;
  sockaddr_in address = Loopback(port);
  socklen_t length = sizeof address;
  const bool bound = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  ::close(s);
  return bound ? ntohs(address.sin_port) : 0;
}

}  // namespace Detail

// A loopback port free for both TCP and UDP at the time of the call; nothing
// listens on it until someone takes it.
inline std::uint16_t FreePort() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    const std::uint16_t port = Detail::BindFree(SOCK_STREAM, 0);
    if (port != 0 && Detail::BindFree(SOCK_DGRAM, port) == port) return port;
  }
  throw std::runtime_error("no free loopback port");
}

// Whether something accepts TCP connections on the loopback port.
inline bool Answers(std::uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  const sockaddr_in address = Detail::Loopback(port);
  const bool connected = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return connected;
}

// What the programs wrote to the log so far (empty if there is no log).
inline std::string Output(const std::string& log) {
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts arguments[0] (a full path) with its standard input from the file
// `input` and its standard output and error appended to `log`. Without an
// environment the program inherits the test process's.
inline pid_t Spawn(std::vector<std::string> arguments, const std::string& input, const std::string& log,
                   std::optional<std::vector<std::string>> environment = std::nullopt) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  if (environment) {
    for (auto& variable : *environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
  }
  pid_t pid = -1;
  const int error =
      ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(error));
  return pid;
}

// Reaps the child, waiting at most `limit`; false if it is still running.
inline bool WaitFor(pid_t pid, std::chrono::seconds limit, int* status = nullptr) {
  const auto deadline = Clock::now() + limit;
  int ignored = 0;
  while (::waitpid(pid, status ? status : &ignored, WNOHANG) == 0) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Runs a program to its end, for at most a few seconds; one that runs longer
// is killed. Throws unless it exits with status 0.
inline void Run(std::vector<std::string> arguments, const std::string& input, const std::string& log,
                std::optional<std::vector<std::string>> environment = std::nullopt) {
  const std::string name = arguments[0];
  const pid_t pid = Spawn(std::move(arguments), input, log, std::move(environment));
  int status = 0;
  if (!WaitFor(pid, std::chrono::seconds(5), &status)) {
    ::kill(pid, SIGKILL);
    WaitFor(pid, std::chrono::seconds(5));
    throw std::runtime_error(name + " did not finish in time: " + Output(log));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(name + " failed: " + Output(log));
}

// Waits a few seconds for a started server to answer on every port. If the
// server ends meanwhile it is reaped and `pid` set to -1; on a timeout it is
// left running for the caller to stop.
inline void AwaitAnswers(pid_t& pid, const std::vector<std::uint16_t>& ports, const std::string& name,
                         const std::string& log) {
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  const auto allAnswer = [&ports] {
    for (const std::uint16_t port : ports)
      if (!Answers(port)) return false;
    return true;
  };
  while (!allAnswer()) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      throw std::runtime_error(name + " ended at start-up: " + Output(log));
    }
    if (Clock::now() > deadline) throw std::runtime_error(name + " did not answer in time: " + Output(log));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Ends a server: SIGTERM, then SIGKILL if it has not gone within a few
// seconds. Sets `pid` to -1; does nothing if it is not positive.
inline void Stop(pid_t& pid) noexcept {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  if (!WaitFor(pid, std::chrono::seconds(5))) {
    ::kill(pid, SIGKILL);
    WaitFor(pid, std::chrono::seconds(5));
  }
  pid = -1;
}

}  // namespace TestProcesses
