#include "Shared/Portable/Platform/CrashDump.h"

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Platform/HomeDirectory.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"
#include "Shared/Portable/Platform/ThreadName.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"

#ifndef BOOST_STACKTRACE_LINK
#define BOOST_STACKTRACE_LINK  // the backend comes from the linked library
#endif
#include <boost/stacktrace.hpp>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <typeinfo>
#include <unistd.h>

namespace {

std::atomic<bool> crashDumpsDisabled{false};

// One report at a time, so that two failing threads never pick the same file.
std::mutex& ReportLock() {
  static std::mutex lock;
  return lock;
}

// The path of the running program, or empty.
std::string ProgramPath() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return {};
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::string_view FileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The file name without its extension; a leading dot starts no extension.
std::string_view StemOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

// Creates each missing directory of the absolute path, readable by its owner only.
bool MakeDirectories(const std::string& path) {
  for (std::size_t next = path.find('/', 1);; next = path.find('/', next + 1)) {
    const std::string prefix = path.substr(0, next);
    if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (next == std::string::npos) break;
  }
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string UserDataDirectory() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return data;
  const std::string home = CurrentUserHomeDirectory();
  return home.empty() ? std::string() : home + "/.local/share";
}

bool Exists(const std::string& path, timespec* modified = nullptr) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return false;
  if (modified) *modified = info.st_mtim;
  return true;
}

bool Earlier(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// The file the next report of the program goes to.
std::string ReportPath(std::string_view directory, std::string_view stem, std::uint32_t maxFiles) {
  std::string base(directory);
  base += '/';
  base += stem;
  if (maxFiles == 1) return base + ".dmp";

  const std::uint32_t limit = maxFiles == 0 ? UINT32_MAX : maxFiles;
  std::string oldest;
  timespec oldestTime{};
  for (std::uint32_t n = 0; n < limit; ++n) {
    std::string path = base + "_" + std::to_string(n) + ".dmp";
    timespec modified;
    if (!Exists(path, &modified)) return path;
    if (oldest.empty() || Earlier(modified, oldestTime)) {
      oldest = std::move(path);
      oldestTime = modified;
    }
  }
  return oldest;
}

std::string UniversalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm parts;
  char text[32];
  if (!gmtime_r(&now, &parts) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts) == 0) return {};
  return text;
}

// "Exception: {class}" and, when the exception has one, "Message: {text}".
std::string DescribeException(const std::exception_ptr& exception) {
  std::string text = "Exception: ";
  try {
    std::rethrow_exception(exception);
  } catch (const DebuggableException& e) {
    text += ClassNameTextOf(typeid(e));
    text += "\nMessage: ";
    text += e.GetMessage().View();
  } catch (const std::exception& e) {
    text += ClassNameTextOf(typeid(e));
    text += "\nMessage: ";
    text += e.what();
  } catch (...) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    text += type ? ClassNameTextOf(*type) : std::string("unknown");
  }
  text += '\n';
  return text;
}

std::string ReportText(const std::exception_ptr& exception) {
  std::string text = "Crash report\nProgram: ";
  text += ProgramPath();
  text += "\nProcess: ";
  text += std::to_string(getpid());
  text += "\nTime: ";
  text += UniversalTimeText();
  text += "\nThread: ";
  text += CurrentThreadDisplayName().Ref().View();
  text += '\n';
  text += DescribeException(exception);
  // Taken where the exception was caught: the frames between the throw and
  // this boundary are already unwound.
  text += "Stack trace:\n";
  text += boost::stacktrace::to_string(boost::stacktrace::stacktrace());
  return text;
}

bool WriteAll(int file, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(file, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

void DisableCrashDumps() noexcept { crashDumpsDisabled.store(true); }

bool IsDumpableException(const std::exception_ptr& exception) noexcept {
  if (!exception) return false;
  try {
    std::rethrow_exception(exception);
  } catch (const NonDumpableException&) {
    return false;
  } catch (...) {
    return true;
  }
}

void WriteCrashDump(const std::exception_ptr& exception) noexcept {
  try {
    if (crashDumpsDisabled.load() || !IsDumpableException(exception)) return;
    if (ConfigurationNumber(ConfigurationScope::CompanyKey, UTF8Ref(), UTF8Ref(), UTF8Ref("WriteMiniDumps"), 1)
            .Value() == 0)
      return;
    const std::uint32_t maxFiles =
        ConfigurationNumber(ConfigurationScope::CompanyKey, UTF8Ref(), UTF8Ref(), UTF8Ref("MaxDumpFiles"), 5).Value();
    const std::string directory = CrashDumpDirectory();
    const std::string program = ProgramPath();
    if (directory.empty() || program.empty()) return;
    WriteCrashReport(UTF8Ref(directory), UTF8Ref(FileNameOf(program)), maxFiles, exception);
  } catch (...) {
    // The exception being reported matters more than a failure to report it.
  }
}

std::string CrashDumpDirectory() noexcept {
  try {
    if (geteuid() == 0) {
      const std::string program = ProgramPath();
      const std::size_t slash = program.rfind('/');
      return slash == std::string::npos ? std::string() : program.substr(0, slash == 0 ? 1 : slash);
    }
    const std::string data = UserDataDirectory();
    if (data.empty()) return {};
    std::string directory = data + "/Orvane";
    return MakeDirectories(directory) ? directory : std::string();
  } catch (...) {
    return {};
  }
}

std::string WriteCrashReport(UTF8Ref directory, UTF8Ref programFileName, std::uint32_t maxFiles,
                             const std::exception_ptr& exception) noexcept {
  try {
    if (!exception || directory.Empty() || programFileName.Empty()) return {};
    const std::string text = ReportText(exception);

    std::lock_guard guard(ReportLock());
    const std::string path = ReportPath(directory.View(), StemOf(programFileName.View()), maxFiles);
    if (path.empty()) return {};
    // A fresh file every time: whatever lies at the path, a symbolic link
    // included, is removed rather than written through.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return {};
    OwnedDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.IsOpen()) return {};
    if (!WriteAll(file.Get(), text) || !file.Close()) {
      unlink(path.c_str());
      return {};
    }
    return path;
  } catch (...) {
    return {};
  }
}
