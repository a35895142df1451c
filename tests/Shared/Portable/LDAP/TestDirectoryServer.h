// A private directory server for the tests: slapd on loopback, in a fresh
// temporary folder, with a small tree of people and groups, a plain and a TLS
// listener and a certificate from a throw-away authority. Every program is
// started from an argument vector, every wait is bounded, and the server is
// stopped and its folder removed at the end. A server that cannot be started
// is an error for the tests that need it, never a reason to skip them.
#pragma once

#include <gtest/gtest.h>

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
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

class TestDirectoryServer {
public:
  static constexpr std::string_view Suffix = "dc=test,dc=local";
  static constexpr std::string_view People = "ou=people,dc=test,dc=local";
  static constexpr std::string_view Groups = "ou=groups,dc=test,dc=local";
  static constexpr std::string_view AliceDN = "uid=alice,ou=people,dc=test,dc=local";
  static constexpr std::string_view AlicePassword = "alice-secret";
  static constexpr std::string_view BobDN = "uid=bob,ou=people,dc=test,dc=local";
  static constexpr std::string_view BobPassword = "bob-secret";
  static constexpr std::string_view SmithPassword = "smith-secret";
  // The bytes of alice's objectGUID, as hexadecimal text.
  static constexpr std::string_view AliceGUIDHex = "fffe000102030405060708090a0b0c0d";

  // Throws std::runtime_error, with what the programs said, when any step
  // fails or the server does not answer within a few seconds.
  TestDirectoryServer() {
    char pattern[] = "/tmp/ldap-test-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    try {
      Start();
    } catch (...) {
      Stop();
      throw;
    }
  }
  TestDirectoryServer(const TestDirectoryServer&) = delete;
  TestDirectoryServer& operator=(const TestDirectoryServer&) = delete;
  ~TestDirectoryServer() { Stop(); }

  std::uint32_t Port() const { return port_; }
  std::uint32_t TLSPort() const { return tlsPort_; }
  // The authority that signed the server's certificate, which names only
  // the address 127.0.0.1.
  std::string AuthorityFile() const { return (folder_ / "ca.pem").string(); }
  const std::filesystem::path& Folder() const { return folder_; }

  // A loopback port nothing listens on at the time of the call.
  static std::uint32_t FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      if (s >= 0) ::close(s);
      throw std::runtime_error("no free loopback port");
    }
    ::close(s);
    return ntohs(address.sin_port);
  }

private:
  using Clock = std::chrono::steady_clock;

  void Start() {
    WriteFile("test.schema",
              "attributetype ( 1.3.6.1.4.1.4203.666.11.1 NAME 'objectGUID' EQUALITY octetStringMatch\n"
              "  SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 SINGLE-VALUE )\n"
              "objectclass ( 1.3.6.1.4.1.4203.666.11.2 NAME 'testIdentified' AUXILIARY MAY objectGUID )\n");
    WriteFile("slapd.conf", Configuration());
    WriteFile("tree.ldif", Tree());
    std::filesystem::create_directory(folder_ / "db");

    const std::string f = folder_.string();
    Run({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", f + "/ca.key", "-out", f + "/ca.pem", "-days", "2", "-subj", "/CN=Directory Test Authority"});
    Run({"/usr/bin/openssl", "req", "-x509", "-CA", f + "/ca.pem", "-CAkey", f + "/ca.key", "-newkey", "ec",
         "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", f + "/server.key", "-out",
         f + "/server.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
         "-addext", "basicConstraints=critical,CA:FALSE"});
    Run({"/usr/sbin/slapadd", "-f", f + "/slapd.conf", "-l", f + "/tree.ldif"});

    port_ = FreePort();
    tlsPort_ = FreePort();
    while (tlsPort_ == port_) tlsPort_ = FreePort();
    const std::string listeners = "ldap://127.0.0.1:" + std::to_string(port_) + "/ ldaps://127.0.0.1:" +
                                  std::to_string(tlsPort_) + "/";
    // "-d 0" keeps slapd in the foreground, our child, without debug output.
    pid_ = Spawn({"/usr/sbin/slapd", "-h", listeners, "-f", f + "/slapd.conf", "-d", "0"});

    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!Answers(port_) || !Answers(tlsPort_)) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        throw std::runtime_error("slapd ended at start-up: " + ProgramOutput());
      }
      if (Clock::now() > deadline) throw std::runtime_error("slapd did not answer in time: " + ProgramOutput());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void Stop() noexcept {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      if (!WaitFor(pid_, std::chrono::seconds(5))) {
        ::kill(pid_, SIGKILL);
        WaitFor(pid_, std::chrono::seconds(5));
      }
      pid_ = -1;
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  std::string Configuration() const {
    const std::string f = folder_.string();
    return "include /etc/ldap/schema/core.schema\n"
           "include /etc/ldap/schema/cosine.schema\n"
           "include /etc/ldap/schema/inetorgperson.schema\n"
           "include " + f + "/test.schema\n"
           "modulepath /usr/lib/ldap\n"
           "moduleload back_mdb\n"
           "pidfile " + f + "/slapd.pid\n"
           "TLSCertificateFile " + f + "/server.pem\n"
           "TLSCertificateKeyFile " + f + "/server.key\n"
           // Like many servers: a DN with an empty password binds anonymously
           // and the answer is success.
           "allow bind_anon_dn\n"
           "database mdb\n"
           "maxsize 10485760\n"
           "suffix \"dc=test,dc=local\"\n"
           "directory " + f + "/db\n"
           "access to attrs=userPassword by self write by anonymous auth by * none\n"
           "access to * by * read\n";
  }

  static std::string Tree() {
    return "dn: dc=test,dc=local\nobjectClass: dcObject\nobjectClass: organization\no: Test\ndc: test\n\n"
           "dn: ou=people,dc=test,dc=local\nobjectClass: organizationalUnit\nou: people\n\n"
           "dn: ou=groups,dc=test,dc=local\nobjectClass: organizationalUnit\nou: groups\n\n"
           "dn: uid=alice,ou=people,dc=test,dc=local\nobjectClass: inetOrgPerson\nobjectClass: testIdentified\n"
           "uid: alice\ncn: Alice Archer\nsn: Archer\nmail: alice@test.local\nuserPassword: alice-secret\n"
           "objectGUID:: //4AAQIDBAUGBwgJCgsMDQ==\n\n"
           "dn: uid=bob,ou=people,dc=test,dc=local\nobjectClass: inetOrgPerson\n"
           "uid: bob\ncn: Bob Baker\nsn: Baker\nmail: bob@test.local\nuserPassword: bob-secret\n\n"
           "dn: uid=a*b,ou=people,dc=test,dc=local\nobjectClass: inetOrgPerson\n"
           "uid: a*b\ncn: Star\nsn: Star\nuserPassword: star-secret\n\n"
           "dn: cn=Smith\\2C John,ou=people,dc=test,dc=local\nobjectClass: inetOrgPerson\n"
           "cn: Smith, John\nsn: Smith\nuid: jsmith\nuserPassword: smith-secret\n\n"
           "dn: cn=admins,ou=groups,dc=test,dc=local\nobjectClass: groupOfNames\ncn: admins\n"
           "member: uid=alice,ou=people,dc=test,dc=local\n\n"
           "dn: cn=staff,ou=groups,dc=test,dc=local\nobjectClass: groupOfNames\ncn: staff\n"
           "member: uid=alice,ou=people,dc=test,dc=local\nmember: uid=bob,ou=people,dc=test,dc=local\n";
  }

  void WriteFile(const char* name, const std::string& text) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error(std::string("cannot write ") + name);
  }

  std::string ProgramOutput() const {
    std::ifstream in(folder_ / "programs.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Starts a program with its output appended to programs.log.
  pid_t Spawn(std::vector<std::string> arguments) const {
    const std::string log = (folder_ / "programs.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(error));
    return pid;
  }

  // Runs a program to its end, for at most a few seconds.
  void Run(std::vector<std::string> arguments) const {
    const std::string name = arguments[0];
    const pid_t pid = Spawn(std::move(arguments));
    int status = 0;
    if (!WaitFor(pid, std::chrono::seconds(5), &status)) {
      ::kill(pid, SIGKILL);
      WaitFor(pid, std::chrono::seconds(5));
      throw std::runtime_error(name + " did not finish in time: " + ProgramOutput());
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      throw std::runtime_error(name + " failed: " + ProgramOutput());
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

  static bool Answers(std::uint32_t port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return connected;
  }

  std::filesystem::path folder_;
  pid_t pid_ = -1;
  std::uint32_t port_ = 0;
  std::uint32_t tlsPort_ = 0;
};

// The fixture of the tests that talk to the server: one server for the suite,
// started before its first test; a failed start fails every test of it.
class DirectoryServerTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    try {
      server_ = std::make_unique<TestDirectoryServer>();
    } catch (const std::exception& failure) {
      startFailure_ = failure.what();
    }
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override { ASSERT_TRUE(server_) << "the test directory server did not start: " << startFailure_; }

  static TestDirectoryServer& Server() { return *server_; }

  static inline std::unique_ptr<TestDirectoryServer> server_;
  static inline std::string startFailure_;
};
