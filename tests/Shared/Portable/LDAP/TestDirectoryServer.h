// A private directory server for the tests: slapd on loopback, in a fresh
// temporary folder, with a small tree of people and groups, a plain and a TLS
// listener and a certificate from a throw-away authority. Every program is
// started from an argument vector, every wait is bounded, and the server is
// stopped and its folder removed at the end. A server that cannot be started
// is an error for the tests that need it, never a reason to skip them.
#pragma once

#include "tests/Support/TestProcesses.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  static std::uint32_t FreePort() { return TestProcesses::FreePort(); }

private:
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

    port_ = TestProcesses::FreePort();
    tlsPort_ = TestProcesses::FreePort();
    while (tlsPort_ == port_) tlsPort_ = TestProcesses::FreePort();
    const std::string listeners = "ldap://127.0.0.1:" + std::to_string(port_) + "/ ldaps://127.0.0.1:" +
                                  std::to_string(tlsPort_) + "/";
    // "-d 0" keeps slapd in the foreground, our child, without debug output.
    pid_ = TestProcesses::Spawn({"/usr/sbin/slapd", "-h", listeners, "-f", f + "/slapd.conf", "-d", "0"}, "/dev/null",
                                Log());
    TestProcesses::AwaitAnswers(pid_, {port_, tlsPort_}, "slapd", Log());
  }

  void Stop() noexcept {
    TestProcesses::Stop(pid_);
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

  std::string Log() const { return (folder_ / "programs.log").string(); }

  // Runs a program to its end, in the test process's environment.
  void Run(std::vector<std::string> arguments) const {
    TestProcesses::Run(std::move(arguments), "/dev/null", Log());
  }

  std::filesystem::path folder_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::uint16_t tlsPort_ = 0;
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
