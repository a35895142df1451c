#include "Shared/Portable/Platform/ChildProcess.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Platform/Timeout.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

const FileLocation Touch(UTF8Ref("/usr/bin/touch"));
const FileLocation CopyInput(UTF8Ref("/bin/dd"));
const FileLocation Sleep(UTF8Ref("/bin/sleep"));
const FileLocation True(UTF8Ref("/bin/true"));
const FileLocation False(UTF8Ref("/bin/false"));

constexpr std::int64_t TenMilliseconds = 10000;

std::uint32_t CodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Windows::Error& error) {
    return error.Code();
  }
  return 0;
}

std::set<std::string> NamesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
  return names;
}

// The processes whose parent is this test program.
std::vector<pid_t> ChildrenOfThisProcess() {
  std::vector<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (command) state ppid ...": the command may hold blanks and ")".
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == getpid())
      children.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return children;
}

// The descriptors a process holds and what each refers to.
std::vector<std::pair<int, std::string>> DescriptorsOf(pid_t pid) {
  std::vector<std::pair<int, std::string>> descriptors;
  const std::string directory = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    std::error_code error;
    descriptors.emplace_back(std::stoi(entry.path().filename()), std::filesystem::read_symlink(entry.path(), error));
  }
  std::sort(descriptors.begin(), descriptors.end());
  return descriptors;
}

TEST(SplitArgumentText, SplitsAtBlanksOutsideQuotesAndUnescapesQuotes) {
  struct Case {
    std::string_view text;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"", {}},
      {" \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  a   b  ", {"a", "b"}},
      {R"("a b" c)", {"a b", "c"}},
      {R"(--downloads="/tmp/arg file.txt")", {"--downloads=/tmp/arg file.txt"}},
      {R"(a"b c"d)", {"ab cd"}},
      {R"("" x)", {"", "x"}},
      {R"(say \"hi\")", {"say", "\"hi\""}},
      {R"("say \"hi there\"")", {"say \"hi there\""}},
      {R"(a\\"b c")", {"a\\b c"}},
      {R"(a\\\"b)", {"a\\\"b"}},
      {R"(C:\dir\file \\server\share)", {"C:\\dir\\file", "\\\\server\\share"}},
      {R"(end\)", {"end\\"}},
      {R"("open quote runs on)", {"open quote runs on"}},
      {"$HOME;rm *|`x` 'a b'", {"$HOME;rm", "*|`x`", "'a", "b'"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitArgumentText(UTF8Ref(c.text)), c.arguments) << c.text;
}

TEST(ChildProcess, ArgumentsWithBlanksQuotesAndShellCharactersArriveIntact) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  const std::string text = "\"" + dir.Join("a b") + "\" \"" + dir.Join("say \\\"hi\\\"") + "\" " + dir.Join("$HOME;*") +
                           " " + dir.Join("x\\\"y");
  ChildProcess child;
  child.Start(Touch, UTF8Ref(text), false);
  ASSERT_TRUE(child.WaitForExit(InfiniteTimeout));
  EXPECT_EQ(child.ExitCode(), 0);
  EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"a b", "say \"hi\"", "$HOME;*", "x\"y"}));
}

TEST(ChildProcess, AProgramPathWithBlanksStartsThatProgram) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  std::filesystem::create_directory(dir.Join("my programs"));
  std::filesystem::create_symlink("/usr/bin/touch", dir.Join("my programs/touch it"));
  ChildProcess child;
  child.Start(dir.Location("my programs/touch it"), UTF8Ref("\"" + dir.Join("made") + "\""), false);
  ASSERT_TRUE(child.WaitForExit(InfiniteTimeout));
  EXPECT_EQ(child.ExitCode(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.Join("made")));
}

TEST(ChildProcess, InputWrittenThroughThePipeReachesTheChild) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  ChildProcess child;
  child.Start(CopyInput, UTF8Ref("\"of=" + dir.Join("copied input") + "\" status=none"), true);
  std::string large(200000, 'x');  // more than a pipe holds, so the writer must wait for the reader
  child.WriteInput(ConstData("first line\n"));
  child.WriteInput(ConstData(large));
  child.CloseInput();
  ASSERT_TRUE(child.WaitForExit(InfiniteTimeout));
  EXPECT_EQ(child.ExitCode(), 0);
  EXPECT_EQ(ReadTestFile(dir.Join("copied input")), "first line\n" + large);
}

TEST(ChildProcess, WatchingGivesTheStateAndExitCode) {
  ChildProcess none;
  EXPECT_FALSE(none.IsRunning());
  EXPECT_TRUE(none.WaitForExit(0));
  EXPECT_EQ(none.ExitCode(), std::nullopt);

  struct Case {
    const FileLocation& program;
    int exitCode;
  };
  for (const Case& c : {Case{True, 0}, Case{False, 1}}) {
    ChildProcess child;
    child.Start(c.program, UTF8Ref(""), false);
    ASSERT_TRUE(child.WaitForExit(InfiniteTimeout));
    EXPECT_FALSE(child.IsRunning());
    EXPECT_EQ(child.ExitCode(), c.exitCode);
  }

  ChildProcess sleeper;
  sleeper.Start(Sleep, UTF8Ref("60"), false);
  EXPECT_TRUE(sleeper.IsRunning());
  EXPECT_FALSE(sleeper.WaitForExit(TenMilliseconds));
  EXPECT_EQ(sleeper.ExitCode(), std::nullopt);
  sleeper.Terminate();
}

TEST(ChildProcess, TerminateEndsTheChildAndEmptiesTheObject) {
  ChildProcess child;
  child.Start(Sleep, UTF8Ref("60"), true);
  const ChildProcess copy = child;
  child.Terminate();
  EXPECT_FALSE(child.IsRunning());
  EXPECT_EQ(child.ExitCode(), std::nullopt);
  EXPECT_EQ(CodeOf([&] { child.WriteInput(ConstData("x")); }), static_cast<std::uint32_t>(EBADF));
  ASSERT_TRUE(copy.WaitForExit(InfiniteTimeout));
  EXPECT_EQ(copy.ExitCode(), 128 + SIGKILL);
  child.Terminate();  // holds nothing now: nothing happens
}

TEST(ChildProcess, TerminateAfterTheChildEndedChangesNothing) {
  ChildProcess child;
  child.Start(True, UTF8Ref(""), false);
  const ChildProcess copy = child;
  ASSERT_TRUE(copy.WaitForExit(InfiniteTimeout));
  child.Terminate();
  EXPECT_FALSE(child.IsRunning());
  EXPECT_EQ(copy.ExitCode(), 0);
}

TEST(ChildProcess, AFailedStartRaisesAndKeepsTheChildBefore) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  ChildProcess child;
  child.Start(Sleep, UTF8Ref("60"), false);
  EXPECT_EQ(CodeOf([&] { child.Start(dir.Location("missing program"), UTF8Ref(""), false); }),
            static_cast<std::uint32_t>(ENOENT));
  WriteTestFile(dir.Join("not executable"), "data");
  EXPECT_EQ(CodeOf([&] { child.Start(dir.Location("not executable"), UTF8Ref(""), true); }),
            static_cast<std::uint32_t>(EACCES));
  EXPECT_EQ(CodeOf([&] { child.Start(True, UTF8Ref(std::string_view("a\0b", 3)), false); }),
            static_cast<std::uint32_t>(EINVAL));
  EXPECT_THROW(child.Start(FileLocation(), UTF8Ref(""), false), EmptyFileLocationError);
  EXPECT_TRUE(child.IsRunning());
  child.Terminate();
}

TEST(ChildProcess, TheChildInheritsOnlyItsStandardDescriptors) {
  // A descriptor of this process that is not marked close-on-exec.
  const int leaked = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(leaked, 0);
  for (const bool withInput : {false, true}) {
    const std::vector<pid_t> before = ChildrenOfThisProcess();
    ChildProcess child;
    child.Start(Sleep, UTF8Ref("60"), withInput);
    std::vector<pid_t> children;
    for (const pid_t pid : ChildrenOfThisProcess())
      if (std::find(before.begin(), before.end(), pid) == before.end()) children.push_back(pid);
    ASSERT_EQ(children.size(), 1u);
    // The child may still be between the start and the program: wait for the
    // program, which closes nothing itself.
    std::string command;
    while (command != "sleep") {
      std::ifstream comm("/proc/" + std::to_string(children[0]) + "/comm");
      std::getline(comm, command);
    }
    const auto descriptors = DescriptorsOf(children[0]);
    ASSERT_EQ(descriptors.size(), 3u) << withInput;
    EXPECT_EQ(descriptors[0].first, 0);
    if (withInput)
      EXPECT_TRUE(descriptors[0].second.starts_with("pipe:")) << descriptors[0].second;
    else
      EXPECT_EQ(descriptors[0].second, "/dev/null");
    EXPECT_EQ(descriptors[1].first, 1);
    EXPECT_EQ(descriptors[2].first, 2);
    child.Terminate();
  }
  ::close(leaked);
}

TEST(ChildProcess, WritingToAChildThatStoppedReadingRaisesInsteadOfEndingThisProcess) {
  ChildProcess child;
  child.Start(True, UTF8Ref(""), true);
  ASSERT_TRUE(child.WaitForExit(InfiniteTimeout));
  const std::string bytes(100000, 'y');
  EXPECT_EQ(CodeOf([&] { child.WriteInput(ConstData(bytes)); }), static_cast<std::uint32_t>(EPIPE));
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);

  ChildProcess withoutInput;
  withoutInput.Start(True, UTF8Ref(""), false);
  EXPECT_EQ(CodeOf([&] { withoutInput.WriteInput(ConstData("x")); }), static_cast<std::uint32_t>(EBADF));
  withoutInput.WaitForExit(InfiniteTimeout);
}

}  // namespace
