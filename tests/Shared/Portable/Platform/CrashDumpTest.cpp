#include "Shared/Portable/Platform/CrashDump.h"

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Platform/BackgroundWorker.h"
#include "Shared/Portable/Platform/Callable.h"
#include "Shared/Portable/Platform/Thread.h"
#include "Shared/Portable/Platform/ThreadName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class TemporaryDirectory {
public:
  TemporaryDirectory() {
    std::string pattern = (fs::temp_directory_path() / "crashdump-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

private:
  fs::path path_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

unsigned PermissionBits(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Gives the file a modification time `age` seconds in the past.
void SetAge(const fs::path& path, int age) {
  const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - age, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

std::string WriteReport(const fs::path& directory, std::string_view program, std::uint32_t maxFiles,
                        const std::exception_ptr& exception) {
  const std::string directoryText = directory.string();
  return WriteCrashReport(UTF8Ref(directoryText), UTF8Ref(program), maxFiles, exception);
}

std::exception_ptr SampleException() { return std::make_exception_ptr(ExceptionPL("sample failure")); }

// A text no other report holds, so a test finds its own report among others.
std::string UniqueMarker(std::string_view what) {
  std::random_device random;
  return std::string(what) + "-" + std::to_string(getpid()) + "-" + std::to_string(random()) + "-" +
         std::to_string(random());
}

TEST(CrashDump, ReportsTheExceptionAndTheThreadInAPrivateFile) {
  struct Case {
    std::exception_ptr exception;
    std::string className;
    std::string message;  // empty: the report has no message line
  } cases[] = {
      {std::make_exception_ptr(ExceptionPL("the disk is on fire")), "class ExceptionPL", "the disk is on fire"},
      {std::make_exception_ptr(std::runtime_error("out of range")), "class std::runtime_error", "out of range"},
      {std::make_exception_ptr(RequiredValueWouldOverflow()), "class RequiredValueWouldOverflow",
       "class RequiredValueWouldOverflow"},
      {std::make_exception_ptr(42), "class int", ""},
  };
  for (const Case& c : cases) {
    TemporaryDirectory directory;
    // Written on a named thread, whose display name the report must show.
    std::string path;
    std::string threadName;
    CallableFunction body([&] {
      SetCurrentThreadName(UTF8Ref("CrashTester"));
      threadName = CurrentThreadDisplayName().Ref().ToStdString();
      path = WriteReport(directory.Path(), "Relay", 5, c.exception);
    });
    ThreadHandle thread = StartThread(body);
    JoinThread(thread);

    ASSERT_EQ(path, (directory.Path() / "Relay_0.dmp").string()) << c.className;
    EXPECT_EQ(PermissionBits(path), 0600u);
    const std::string report = ReadFile(path);
    EXPECT_NE(report.find("Thread: " + threadName + "\n"), std::string::npos) << report;
    EXPECT_NE(threadName.find("CrashTester ("), std::string::npos) << threadName;
    EXPECT_NE(report.find("Exception: " + c.className + "\n"), std::string::npos) << report;
    if (c.message.empty())
      EXPECT_EQ(report.find("Message:"), std::string::npos) << report;
    else
      EXPECT_NE(report.find("Message: " + c.message + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Stack trace:\n"), std::string::npos) << report;
  }
}

TEST(CrashDump, NamesReportsAfterTheProgramAndReplacesTheOldest) {
  struct Existing {
    std::string name;
    int age;  // seconds
  };
  struct Case {
    std::string_view title;
    std::string_view program;
    std::uint32_t maxFiles;
    std::vector<Existing> existing;
    std::string expected;
  } cases[] = {
      {"first report", "Relay", 5, {}, "Relay_0.dmp"},
      {"the extension goes", "Relay.exe", 5, {}, "Relay_0.dmp"},
      {"a leading dot is no extension", ".hidden", 5, {}, ".hidden_0.dmp"},
      {"lowest free number", "Relay", 5, {{"Relay_0.dmp", 30}, {"Relay_2.dmp", 20}}, "Relay_1.dmp"},
      {"all taken: the oldest goes",
       "Relay",
       5,
       {{"Relay_0.dmp", 50}, {"Relay_1.dmp", 40}, {"Relay_2.dmp", 90}, {"Relay_3.dmp", 20}, {"Relay_4.dmp", 10}},
       "Relay_2.dmp"},
      {"numbers beyond the limit are not counted",
       "Relay",
       2,
       {{"Relay_0.dmp", 5}, {"Relay_1.dmp", 9}, {"Relay_2.dmp", 99}},
       "Relay_1.dmp"},
      {"another program's reports do not count", "Relay", 5, {{"Other_0.dmp", 10}}, "Relay_0.dmp"},
      {"one file without a number", "Relay.exe", 1, {}, "Relay.dmp"},
      {"one file, replaced", "Relay", 1, {{"Relay.dmp", 10}}, "Relay.dmp"},
      {"no limit",
       "Relay",
       0,
       {{"Relay_0.dmp", 1}, {"Relay_1.dmp", 1}, {"Relay_2.dmp", 1}, {"Relay_3.dmp", 1}, {"Relay_4.dmp", 1},
        {"Relay_5.dmp", 1}},
       "Relay_6.dmp"},
  };
  for (const Case& c : cases) {
    TemporaryDirectory directory;
    for (const Existing& file : c.existing) {
      WriteFile(directory.Path() / file.name, "old report");
      SetAge(directory.Path() / file.name, file.age);
    }
    const std::string path = WriteReport(directory.Path(), c.program, c.maxFiles, SampleException());
    EXPECT_EQ(path, (directory.Path() / c.expected).string()) << c.title;
    EXPECT_NE(ReadFile(directory.Path() / c.expected).find("sample failure"), std::string::npos) << c.title;
    // Every other report is left as it was.
    for (const Existing& file : c.existing) {
      if (file.name != c.expected) {
        EXPECT_EQ(ReadFile(directory.Path() / file.name), "old report") << c.title;
      }
    }
  }
}

TEST(CrashDump, NeverWritesThroughALinkAtTheReportsPath) {
  TemporaryDirectory directory;
  const fs::path target = directory.Path() / "target";
  WriteFile(target, "keep me");
  fs::create_symlink(target, directory.Path() / "Relay.dmp");

  const std::string path = WriteReport(directory.Path(), "Relay", 1, SampleException());
  ASSERT_EQ(path, (directory.Path() / "Relay.dmp").string());
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(PermissionBits(path), 0600u);
  EXPECT_EQ(ReadFile(target), "keep me");
}

TEST(CrashDump, WritesNothingWithoutAPlaceOrAnException) {
  TemporaryDirectory directory;
  EXPECT_EQ(WriteReport(directory.Path() / "missing", "Relay", 5, SampleException()), "");
  EXPECT_EQ(WriteReport(directory.Path(), "Relay", 5, std::exception_ptr()), "");
  EXPECT_EQ(WriteReport(directory.Path(), "", 5, SampleException()), "");
  EXPECT_EQ(WriteCrashReport(UTF8Ref(), UTF8Ref("Relay"), 5, SampleException()), "");
  EXPECT_TRUE(fs::is_empty(directory.Path()));
}

TEST(CrashDump, TellsDumpableExceptions) {
  struct Case {
    const char* title;
    std::exception_ptr exception;
    bool dumpable;
  } cases[] = {
      {"ExceptionPL", std::make_exception_ptr(ExceptionPL("x")), true},
      {"std::exception", std::make_exception_ptr(std::logic_error("x")), true},
      {"not an exception class", std::make_exception_ptr(7), true},
      {"StopRequest", std::make_exception_ptr(StopRequest()), false},
      {"NonDumpableExceptionPL", std::make_exception_ptr(NonDumpableExceptionPL("x")), false},
      {"InterruptWorkException", std::make_exception_ptr(InterruptWorkException()), false},
      {"none", std::exception_ptr(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDumpableException(c.exception), c.dumpable) << c.title;
}

TEST(RunWithCrashDumps, PassesResultsAndExceptionsThrough) {
  EXPECT_EQ(RunWithCrashDumps([] { return 42; }), 42);
  int target = 0;
  int& reference = RunWithCrashDumps([&]() -> int& { return target; });
  EXPECT_EQ(&reference, &target);
  std::unique_ptr<int> moved = RunWithCrashDumps([] { return std::make_unique<int>(5); });
  EXPECT_EQ(*moved, 5);
  bool ran = false;
  RunWithCrashDumps([&] { ran = true; });
  EXPECT_TRUE(ran);

  // The very exception object reaches the caller. A non-dumpable one keeps
  // the test from leaving a report behind.
  const std::exception_ptr original = std::make_exception_ptr(NonDumpableExceptionPL("passes"));
  try {
    RunWithCrashDumps([&] { std::rethrow_exception(original); });
    ADD_FAILURE() << "no exception";
  } catch (const NonDumpableExceptionPL&) {
    EXPECT_EQ(std::current_exception(), original);
  }
}

// Runs the reports into a private directory where the rules allow it: an
// ordinary user's reports go under $XDG_DATA_HOME; root's go beside the
// program, where each test removes the report it finds.
class CrashDumpDirectoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldDataHome_ = old;
    setenv("XDG_DATA_HOME", dataHome_.Path().c_str(), 1);
  }
  void TearDown() override {
    if (oldDataHome_)
      setenv("XDG_DATA_HOME", oldDataHome_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

  // The reports of this program that hold the text.
  static std::vector<fs::path> ReportsHolding(const std::string& text) {
    std::vector<fs::path> found;
    const std::string directory = CrashDumpDirectory();
    if (directory.empty()) return found;
    const std::string program = fs::read_symlink("/proc/self/exe").stem().string();
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name.starts_with(program) && name.ends_with(".dmp") &&
          ReadFile(entry.path()).find(text) != std::string::npos)
        found.push_back(entry.path());
    }
    return found;
  }

  template <class Exception>
  static void ThrowThroughCrashDumps(const std::string& message) {
    try {
      RunWithCrashDumps([&] { throw Exception(UTF8Ref(message)); });
    } catch (const Exception&) {
    }
  }

  TemporaryDirectory dataHome_;

private:
  std::optional<std::string> oldDataHome_;
};

TEST_F(CrashDumpDirectoryTest, ChoosesThePlaceByTheAccount) {
  const std::string directory = CrashDumpDirectory();
  if (geteuid() == 0)
    EXPECT_EQ(directory, fs::read_symlink("/proc/self/exe").parent_path().string());
  else
    EXPECT_EQ(directory, (fs::path(std::getenv("XDG_DATA_HOME")) / "Orvane").string());
  EXPECT_TRUE(fs::is_directory(directory));
}

TEST_F(CrashDumpDirectoryTest, WritesAReportForAFailureLeavingTheFunction) {
  const std::string marker = UniqueMarker("dumpable");
  ThrowThroughCrashDumps<ExceptionPL>(marker);
  const std::vector<fs::path> reports = ReportsHolding(marker);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(PermissionBits(reports[0]), 0600u);
  EXPECT_NE(ReadFile(reports[0]).find("Thread: " + CurrentThreadDisplayName().Ref().ToStdString() + "\n"),
            std::string::npos);
  fs::remove(reports[0]);

  const std::string quiet = UniqueMarker("non-dumpable");
  ThrowThroughCrashDumps<NonDumpableExceptionPL>(quiet);
  EXPECT_TRUE(ReportsHolding(quiet).empty());
}

TEST_F(CrashDumpDirectoryTest, WritesNoReportOnceDisabled) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Disabling lasts for the process, so it is tried in a child process.
  const std::string marker = UniqueMarker("disabled");
  EXPECT_EXIT(
      {
        DisableCrashDumps();
        ThrowThroughCrashDumps<ExceptionPL>(marker);
        const bool none = ReportsHolding(marker).empty();
        fs::remove_all(dataHome_.Path());  // the child's own; its destructor never runs
        std::exit(none ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Whatever the child did, none of its reports stays behind.
  for (const fs::path& report : ReportsHolding(marker)) fs::remove(report);
}

}  // namespace
