// A Kerberos realm of its own for one test: configuration, database, keytabs
// and ticket cache in a fresh temporary folder, and on request a KDC on a
// loopback port. While it lives, the test process uses it (KRB5_CONFIG,
// KRB5_KTNAME, KRB5CCNAME and the replay cache point into the folder). Every
// program is started from an argument vector and every wait is bounded; a
// step that fails throws std::runtime_error with what the programs said, so a
// missing tool fails the test rather than skipping it.
#pragma once

#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/TestProcesses.h"

#include <sys/types.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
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
      port_ = TestProcesses::FreePort();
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
    kdc_ = TestProcesses::Spawn({"/usr/sbin/krb5kdc", "-n", "-r", Realm}, "/dev/null", Log(), Environment());
    TestProcesses::AwaitAnswers(kdc_, {port_}, "krb5kdc", Log());
  }

  // Gets the user's initial ticket into the folder's ticket cache, the
  // password given to kinit on its standard input.
  void GetTicket(const std::string& user, const std::string& password) const {
    WriteFile("password", password + "\n");
    Run({"/usr/bin/kinit", user}, Path("password"));
  }

private:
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

  std::string Log() const { return Path("programs.log"); }

  // The programs see the realm's environment only.
  std::vector<std::string> Environment() const {
    return {"KRB5_CONFIG=" + Path("krb5.conf"), "KRB5_KDC_PROFILE=" + Path("kdc.conf"),
            "KRB5CCNAME=FILE:" + Path("tickets"), "PATH=/usr/sbin:/usr/bin:/sbin:/bin"};
  }

  // Runs a program to its end, its standard input from a file.
  void Run(std::vector<std::string> arguments, const std::string& input = "/dev/null") const {
    TestProcesses::Run(std::move(arguments), input, Log(), Environment());
  }

  void StopKdc() noexcept { TestProcesses::Stop(kdc_); }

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
