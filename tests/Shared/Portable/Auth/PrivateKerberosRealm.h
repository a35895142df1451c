// A Kerberos realm of its own for one test: configuration, database, keytabs
// and ticket cache in a fresh temporary folder, and on request a KDC on a
// loopback port. While it lives, the test process uses it (KRB5_CONFIG,
// KRB5_KTNAME, KRB5CCNAME and the replay cache point into the folder). Every
// program is started from an argument vector and every wait is bounded; a
// step that fails throws std::runtime_error with what the programs said, so a
// missing tool fails the test rather than skipping it.
#pragma once

#include "tests/Support/ScopedEnvironmentVariable.h"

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
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class PrivateKerberosRealm {
public:
  static constexpr const char* Realm = "TEST.LOCAL";

  PrivateKerberosRealm()
      : folder_(MakeFolder()),
        config_("KRB5_CONFIG", Path("krb5.conf")),
        keytab_("KRB5_KTNAME", "FILE:" + Path("server.keytab")),
        cache_("KRB5CCNAME", "FILE:" + Path("tickets")),
        replayCache_("KRB5RCACHEDIR", folder_.string()) {
    try {
      port_ = FreePort();
      WriteFile("krb5.conf", ClientConfiguration());
      WriteFile("kdc.conf", KdcConfiguration());
      Run({"/usr/sbin/kdb5_util", "-r", Realm, "create", "-s", "-P", RandomText()});
    } catch (...) {
      RemoveFolder();
      throw;
    }
  }
  PrivateKerberosRealm(const PrivateKerberosRealm&) = delete;
  PrivateKerberosRealm& operator=(const PrivateKerberosRealm&) = delete;
  ~PrivateKerberosRealm() {
    StopKdc();
    RemoveFolder();
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  // The keytab the process uses unless a test points KRB5_KTNAME elsewhere.
  std::string ServerKeytab() const { return "FILE:" + Path("server.keytab"); }

  // A service principal ("Calyth/host") with a random key, written to the
  // keytab file of that name in the folder.
  void AddService(const std::string& principal, const std::string& keytabFile = "server.keytab") const {
    Admin("addprinc -randkey " + principal);
    Admin("ktadd -k " + Path(keytabFile) + " " + principal);
  }
  void AddUser(const std::string& name, const std::string& password) const {
    Admin("addprinc -pw " + password + " " + name);
  }

  // Starts the KDC and waits until it answers on its TCP port.
  void StartKdc() {
    kdc_ = Spawn({"/usr/sbin/krb5kdc", "-n", "-r", Realm}, "/dev/null");
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!Answers(port_)) {
      int status = 0;
      if (::waitpid(kdc_, &status, WNOHANG) == kdc_) {
        kdc_ = -1;
        throw std::runtime_error("krb5kdc ended at start-up: " + ProgramOutput());
      }
      if (Clock::now() > deadline) throw std::runtime_error("krb5kdc did not answer in time: " + ProgramOutput());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // Gets the user's initial ticket into the folder's ticket cache, the
  // password given to kinit on its standard input.
  void GetTicket(const std::string& user, const std::string& password) const {
    WriteFile("password", password + "\n");
    Run({"/usr/bin/kinit", user}, Path("password"));
  }

private:
  using Clock = std::chrono::steady_clock;

  static std::filesystem::path MakeFolder() {
    char pattern[] = "/tmp/kerberos-test-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }

  static std::string RandomText() {
    std::random_device random;
    std::ostringstream text;
    for (int i = 0; i < 4; ++i) text << std::hex << random();
    return text.str();
  }

  // A loopback port free for both TCP and UDP at the time of the call.
  static std::uint16_t FreePort() {
    for (int attempt = 0; attempt < 50; ++attempt) {
      const std::uint16_t port = BindFree(SOCK_STREAM, 0);
      if (port != 0 && BindFree(SOCK_DGRAM, port) == port) return port;
    }
    throw std::runtime_error("no free loopback port");
  }
  static std::uint16_t BindFree(int type, std::uint16_t port) {
    const int s = ::socket(AF_INET, type, 0);
    if (s < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(s);
    return bound ? ntohs(address.sin_port) : 0;
  }

  std::string ClientConfiguration() const {
    const std::string kdc = "127.0.0.1:" + std::to_string(port_);
    // No DNS and no reverse lookups: every name is taken as written, and TCP
    // only, so that the KDC is ready once its TCP port answers.
    return std::string("[libdefaults]\n") + "  default_realm = " + Realm + "\n" +
           "  dns_lookup_kdc = false\n  dns_lookup_realm = false\n  rdns = false\n"
           "  dns_canonicalize_hostname = false\n  udp_preference_limit = 1\n"
           "[realms]\n  " + Realm + " = {\n    kdc = " + kdc + "\n  }\n"
           "[logging]\n  kdc = FILE:" + Path("kdc.log") + "\n";
  }
  std::string KdcConfiguration() const {
    const std::string listen = "127.0.0.1:" + std::to_string(port_);
    return "[kdcdefaults]\n  kdc_listen = " + listen + "\n  kdc_tcp_listen = " + listen + "\n" +
           "[realms]\n  " + Realm + " = {\n    database_name = " + Path("principal") + "\n" +
           "    key_stash_file = " + Path("stash") + "\n    acl_file = " + Path("kadm5.acl") + "\n  }\n";
  }

  void Admin(const std::string& query) const { Run({"/usr/sbin/kadmin.local", "-r", Realm, "-q", query}); }

  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + name);
  }

  std::string ProgramOutput() const {
    std::ifstream in(folder_ / "programs.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Starts a program with the realm's environment only, its standard input
  // from a file and its output appended to programs.log.
  pid_t Spawn(std::vector<std::string> arguments, const std::string& input) const {
    std::vector<std::string> environment = {"KRB5_CONFIG=" + Path("krb5.conf"),
                                            "KRB5_KDC_PROFILE=" + Path("kdc.conf"),
                                            "KRB5CCNAME=FILE:" + Path("tickets"), "PATH=/usr/sbin:/usr/bin:/sbin:/bin"};
    const std::string log = Path("programs.log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(error));
    return pid;
  }

  // Runs a program to its end, for at most a few seconds.
  void Run(std::vector<std::string> arguments, const std::string& input = "/dev/null") const {
    const std::string name = arguments[0];
    const pid_t pid = Spawn(std::move(arguments), input);
    int status = 0;
    if (!WaitFor(pid, std::chrono::seconds(5), &status)) {
      ::kill(pid, SIGKILL);
      WaitFor(pid, std::chrono::seconds(5));
      throw std::runtime_error(name + " did not finish in time: " + ProgramOutput());
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(name + " failed: " + ProgramOutput());
  }

  static bool WaitFor(pid_t pid, std::chrono::seconds limit, int* status = nullptr) {
    const auto deadline = Clock::now() + limit;
    int ignored = 0;
    while (::waitpid(pid, status ? status : &ignored, WNOHANG) == 0) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  static bool Answers(std::uint16_t port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return connected;
  }

  void StopKdc() noexcept {
    if (kdc_ <= 0) return;
    ::kill(kdc_, SIGTERM);
    if (!WaitFor(kdc_, std::chrono::seconds(5))) {
      ::kill(kdc_, SIGKILL);
      WaitFor(kdc_, std::chrono::seconds(5));
    }
    kdc_ = -1;
  }

  void RemoveFolder() noexcept {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path folder_;
  ScopedEnvironmentVariable config_;
  ScopedEnvironmentVariable keytab_;
  ScopedEnvironmentVariable cache_;
  ScopedEnvironmentVariable replayCache_;
  std::uint16_t port_ = 0;
  pid_t kdc_ = -1;
};
