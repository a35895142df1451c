#include "tests/Support/PostgresTestServer.h"

#include "Shared/Database/ODBCStatement.h"
#include "tests/Support/RecordingConnection.h"
#include "tests/Support/TestProcesses.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const BinDirectory = "/usr/lib/postgresql/15/bin";
const char* const DriverLibrary = "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so";

std::mutex sharedLock;
std::unique_ptr<PostgresTestServer> sharedServer;
std::function<void(DatabaseConnection&)> templateBuilder;
std::uint16_t chosenPort = 0;
fs::path configurationDirectory;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the program as the account (when `switchUser`), its output appended
// to the log. The child gets SIGQUIT, PostgreSQL's immediate shutdown, should
// this process die first.
pid_t SpawnAs(bool switchUser, uid_t uid, gid_t gid, const std::vector<std::string>& arguments,
              const fs::path& log) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::string logPath = log.string();
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int input = ::open("/dev/null", O_RDONLY);
    const int output = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (input < 0 || output < 0) ::_exit(126);
    ::dup2(input, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    if (switchUser && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(125);
    ::prctl(PR_SET_PDEATHSIG, SIGQUIT);
    if (::getppid() != parent) ::_exit(124);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

void RunAs(bool switchUser, uid_t uid, gid_t gid, const std::vector<std::string>& arguments, const fs::path& log,
           std::chrono::seconds limit) {
  const pid_t pid = SpawnAs(switchUser, uid, gid, arguments, log);
  int status = 0;
  if (!TestProcesses::WaitFor(pid, limit, &status)) {
    ::kill(pid, SIGKILL);
    TestProcesses::WaitFor(pid, std::chrono::seconds(5));
    throw std::runtime_error(arguments[0] + " did not finish in time: " + ReadFile(log));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(arguments[0] + " failed: " + ReadFile(log));
}

std::string RandomPassword() {
  std::ifstream random("/dev/urandom", std::ios::binary);
  std::string password;
  const char* const digits = "0123456789abcdef";
  for (int i = 0; i < 24; ++i) {
    const auto byte = static_cast<unsigned char>(random.get());
    password += digits[byte & 15];
  }
  return password;
}

void WriteOwnedFile(const fs::path& path, const std::string& content, bool switchUser, uid_t uid, gid_t gid) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) throw std::runtime_error("cannot write " + path.string());
  const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  const bool owned = !switchUser || ::fchown(fd, uid, gid) == 0;
  ::close(fd);
  if (!written || !owned) throw std::runtime_error("cannot write " + path.string());
}

fs::path MakeOwnedDirectory(const fs::path& pattern, bool switchUser, uid_t uid, gid_t gid) {
  std::string text = pattern.string();
  if (::mkdtemp(text.data()) == nullptr) throw std::runtime_error("cannot make " + text);
  if (switchUser && ::chown(text.c_str(), uid, gid) != 0) throw std::runtime_error("cannot hand over " + text);
  return text;
}

}  // namespace

PostgresTestServer& PostgresTestServer::Shared() {
  std::lock_guard lock(sharedLock);
  if (!sharedServer) {
    std::unique_ptr<PostgresTestServer> server(new PostgresTestServer());
    server->Start();
    sharedServer = std::move(server);
  }
  return *sharedServer;
}

void PostgresTestServer::StopShared() {
  std::lock_guard lock(sharedLock);
  sharedServer.reset();
}

void PostgresTestServer::SetTemplateBuilder(std::function<void(DatabaseConnection&)> builder) {
  std::lock_guard lock(sharedLock);
  templateBuilder = std::move(builder);
}

std::uint16_t PostgresTestServer::ChosenPort() {
  static std::once_flag once;
  std::call_once(once, [] { chosenPort = TestProcesses::FreePort(); });
  return chosenPort;
}

PostgresTestServer::PostgresTestServer() {
  uid_ = ::geteuid();
  gid_ = ::getegid();
  // PostgreSQL refuses to run as root.
  if (uid_ == 0) {
    const passwd* account = ::getpwnam("postgres");
    if (account == nullptr) account = ::getpwnam("nobody");
    if (account == nullptr) throw std::runtime_error("no account to run PostgreSQL under");
    uid_ = account->pw_uid;
    gid_ = account->pw_gid;
    switchUser_ = true;
  }
}

PostgresTestServer::~PostgresTestServer() { Stop(); }

void PostgresTestServer::EnsureTemplateCluster(const fs::path& tmp) {
  templateDirectory_ = tmp / ("hestral-pg15-template-" + std::to_string(uid_));
  const fs::path lockPath = tmp / ("hestral-pg15-template-" + std::to_string(uid_) + ".lock");
  const int lockFile = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
  if (lockFile < 0 || ::flock(lockFile, LOCK_EX) != 0) throw std::runtime_error("cannot lock " + lockPath.string());
  try {
    if (!fs::exists(templateDirectory_ / "PG_VERSION") || !fs::exists(templateDirectory_ / "hestral-test-password")) {
      fs::remove_all(templateDirectory_);
      const fs::path work = MakeOwnedDirectory(tmp / "hestral-pg15-initdb-XXXXXX", switchUser_, uid_, gid_);
      const std::string password = RandomPassword();
      WriteOwnedFile(work / "password", password, switchUser_, uid_, gid_);
      RunAs(switchUser_, uid_, gid_,
            {std::string(BinDirectory) + "/initdb", "-D", (work / "data").string(), "-U", superuser_,
             "--pwfile=" + (work / "password").string(), "--auth-local=trust", "--auth-host=scram-sha-256",
             "-E", "UTF8", "--locale=C.UTF-8", "--no-sync"},
            work / "initdb.log", std::chrono::seconds(180));
      WriteOwnedFile(work / "data" / "hestral-test-password", password, switchUser_, uid_, gid_);
      fs::rename(work / "data", templateDirectory_);
      fs::remove_all(work);
    }
  } catch (...) {
    ::close(lockFile);
    throw;
  }
  ::close(lockFile);
}

void PostgresTestServer::Start() {
  const fs::path tmp = fs::temp_directory_path();
  EnsureTemplateCluster(tmp);
  directory_ = MakeOwnedDirectory(tmp / "hestral-pg-XXXXXX", switchUser_, uid_, gid_);
  const fs::path data = directory_ / "data";
  RunAs(switchUser_, uid_, gid_, {"/bin/cp", "-a", templateDirectory_.string(), data.string()},
        directory_ / "copy.log", std::chrono::seconds(120));
  password_ = ReadFile(data / "hestral-test-password");
  port_ = ChosenPort();
  const fs::path log = directory_ / "server.log";
  pid_ = SpawnAs(switchUser_, uid_, gid_,
                 {std::string(BinDirectory) + "/postgres", "-D", data.string(), "-p", std::to_string(port_), "-k",
                  directory_.string(), "-c", "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c",
                  "synchronous_commit=off", "-c", "full_page_writes=off", "-c", "shared_buffers=16MB", "-c",
                  "max_connections=100", "-c", "deadlock_timeout=100ms", "-c", "log_min_messages=warning"},
                 log);
  // Ready once the postmaster has written "ready" as the status line of its
  // lock file.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    std::ifstream lockFile(data / "postmaster.pid");
    std::string line;
    for (int i = 0; i < 8 && std::getline(lockFile, line); ++i) {
    }
    if (line.starts_with("ready")) break;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("PostgreSQL ended at start-up: " + ReadFile(log));
    }
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("PostgreSQL did not start in time: " + ReadFile(log));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Execute(std::string("CREATE DATABASE ") + TemplateDatabase);
  std::function<void(DatabaseConnection&)> builder;
  builder = templateBuilder;
  if (builder) builder(*Connect(TemplateDatabase));
}

void PostgresTestServer::Stop() noexcept {
  if (pid_ > 0) {
    ::kill(pid_, SIGINT);  // fast shutdown
    if (!TestProcesses::WaitFor(pid_, std::chrono::seconds(20))) {
      ::kill(pid_, SIGKILL);
      TestProcesses::WaitFor(pid_, std::chrono::seconds(5));
    }
    pid_ = -1;
  }
  if (!directory_.empty()) {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
    directory_.clear();
  }
}

DatabaseConnectionParameters PostgresTestServer::Parameters(const std::string& database) const {
  return DatabaseConnectionParameters("127.0.0.1", DatabaseKind::PostgreSQL, superuser_, password_, database,
                                      std::to_string(port_), "");
}

std::unique_ptr<DatabaseConnection> PostgresTestServer::Connect(const std::string& database) const {
  return DatabaseConnection::Create(Parameters(database));
}

void PostgresTestServer::Execute(const std::string& sql, const std::string& database) const {
  const std::unique_ptr<DatabaseConnection> connection = Connect(database);
  ExecuteSQLOnConnectionHandle(connection->GetODBCConnection(), sql);
}

std::string PostgresTestServer::CreateDatabase() {
  std::lock_guard lock(databasesLock_);
  const std::string name = "test_" + std::to_string(::getpid()) + "_" + std::to_string(++databasesMade_);
  Execute("CREATE DATABASE " + name + " TEMPLATE " + TemplateDatabase);
  return name;
}

void PostgresTestServer::DropDatabase(const std::string& name) {
  Execute("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
}

PostgresTestEnvironment::PostgresTestEnvironment(std::string extraDataSources, std::string extraDrivers)
    : extraDataSources_(std::move(extraDataSources)), extraDrivers_(std::move(extraDrivers)) {}

const fs::path& PostgresTestEnvironment::ConfigurationDirectory() { return configurationDirectory; }

void PostgresTestEnvironment::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "hestral-odbc-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  configurationDirectory = pattern;
  std::ofstream(configurationDirectory / "odbcinst.ini")
      << "[PostgreSQL Unicode]\nDescription=PostgreSQL ODBC driver (Unicode version)\nDriver=" << DriverLibrary
      << "\n\n"
      << RecordingConnection::DriverSections() << extraDrivers_;
  std::ofstream(configurationDirectory / "odbc.ini")
      << "[" << DataSourceName << "]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort="
      << PostgresTestServer::ChosenPort() << "\nDatabase=postgres\n\n"
      << RecordingConnection::DataSourceSections() << extraDataSources_;
  ::setenv("ODBCSYSINI", configurationDirectory.c_str(), 1);
  ::setenv("ODBCINI", (configurationDirectory / "odbc.ini").c_str(), 1);
}

void PostgresTestEnvironment::TearDown() {
  PostgresTestServer::StopShared();
  std::error_code ignored;
  fs::remove_all(configurationDirectory, ignored);
}

void PostgresDatabaseTest::SetUp() {
  server_ = &PostgresTestServer::Shared();
  database_ = server_->CreateDatabase();
}

void PostgresDatabaseTest::TearDown() {
  if (server_ != nullptr && !database_.empty()) server_->DropDatabase(database_);
}
