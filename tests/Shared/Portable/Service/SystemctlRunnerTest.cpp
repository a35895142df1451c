#include "Shared/Portable/Service/SystemctlRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A directory holding a stand-in "systemctl" script that appends each of its
// arguments on a line of "calls", then "--", and exits with the status named
// by its first argument when that is a number.
class SystemctlRunnerTest : public ::testing::Test {
protected:
  void SetUp() override {
    char directoryTemplate[] = "/tmp/SystemctlRunnerTest.XXXXXX";
    ASSERT_NE(::mkdtemp(directoryTemplate), nullptr);
    directory_ = directoryTemplate;
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  void WriteScript(const std::filesystem::path& path, std::filesystem::perms permissions) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n"
                           "for argument in \"$@\"; do printf '%s\\n' \"$argument\" >> \"" +
                               (directory_ / "calls").string() +
                               "\"; done\n"
                               "echo -- >> \"" +
                               (directory_ / "calls").string() +
                               "\"\n"
                               "case \"$1\" in [0-9]*) exit \"$1\";; esac\n";
    std::filesystem::permissions(path, permissions);
  }

  std::string Calls() const {
    std::ifstream in(directory_ / "calls");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path directory_;
};

TEST_F(SystemctlRunnerTest, PassesEachArgumentAsItIsAndGivesTheExitStatus) {
  WriteScript(directory_ / "bin" / "systemctl", std::filesystem::perms::owner_all);
  ProcessSystemctlRunner runner(":" + (directory_ / "none").string() + "::" + (directory_ / "bin").string());
  ASSERT_TRUE(runner.IsAvailable());
  EXPECT_EQ(runner.ProgramPath(), (directory_ / "bin" / "systemctl").string());

  EXPECT_EQ(runner.Run({"stop", "Kormant.service"}), 0);
  // No shell reads the arguments: blanks, quotes and $() stay in one argument.
  EXPECT_EQ(runner.Run({"3", "a b; touch x", "$(id)", "'\"", ""}), 3);
  EXPECT_EQ(Calls(), "stop\nKormant.service\n--\n3\na b; touch x\n$(id)\n'\"\n\n--\n");
  EXPECT_FALSE(std::filesystem::exists(directory_ / "x"));
}

TEST_F(SystemctlRunnerTest, IsUnavailableWithoutAnExecutableSystemctl) {
  EXPECT_FALSE(ProcessSystemctlRunner("").IsAvailable());
  EXPECT_FALSE(ProcessSystemctlRunner((directory_ / "none").string()).IsAvailable());
  // A file without execute permission, or a directory, is not the program.
  WriteScript(directory_ / "plain" / "systemctl", std::filesystem::perms::owner_read);
  std::filesystem::create_directories(directory_ / "dir" / "systemctl");
  const std::string path = (directory_ / "plain").string() + ":" + (directory_ / "dir").string();
  // As root, access() grants execution only when some execute bit is set.
  EXPECT_FALSE(ProcessSystemctlRunner(path).IsAvailable());
}

}  // namespace
