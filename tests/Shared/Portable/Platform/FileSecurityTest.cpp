#include "Shared/Portable/Platform/FileSecurity.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Platform/ThreadCapabilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr FileSecurityKind AllKinds[] = {FileSecurityKind::Administrators, FileSecurityKind::AdministratorsAndSystem,
                                         FileSecurityKind::AdministratorsSystemAndCurrentUser};

// An account other than this process's.
constexpr uid_t OtherAccount = 65534;

struct stat StatusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

unsigned ModeOf(const std::string& path) { return StatusOf(path).st_mode & 07777; }

class ScopedUmask {
public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;
  ~ScopedUmask() { ::umask(previous_); }

private:
  mode_t previous_;
};

TEST(FileSecurity, EveryKindCreatesOwnerOnlyFilesAndDirectoriesWhateverTheUmask) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  int made = 0;
  for (const mode_t mask : {0000, 0022, 0077, 0277, 0777}) {
    const ScopedUmask umask(mask);
    for (const FileSecurityKind kind : AllKinds) {
      for (const bool inheritance : {false, true}) {
        const FileSecurity security(kind, inheritance);
        const std::string name = std::to_string(made++);
        WindowsPlatform::FileWritingPath file;
        security.CreateFile(file, dir.Location("file" + name));
        EXPECT_TRUE(file.IsOpen());
        EXPECT_EQ(ModeOf(dir.Join("file" + name)), 0600u) << "umask " << mask;
        EXPECT_EQ(StatusOf(dir.Join("file" + name)).st_uid, ::geteuid());

        security.CreateDirectory(dir.Location("dir" + name));
        EXPECT_EQ(ModeOf(dir.Join("dir" + name)), 0700u) << "umask " << mask;
      }
    }
  }
}

TEST(FileSecurity, CreationRefusesAnExistingItemAndNeverFollowsALink) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  const FileSecurity security(FileSecurityKind::Administrators, false);
  WriteTestFile(dir.Join("existing"), "kept");
  ::chmod(dir.Join("existing").c_str(), 0644);
  std::filesystem::create_symlink(dir.Join("target"), dir.Join("link"));
  std::filesystem::create_directory(dir.Join("subdir"));

  for (const char* name : {"existing", "link", "subdir"}) {
    WindowsPlatform::FileWritingPath file;
    EXPECT_THROW(security.CreateFile(file, dir.Location(name)), FilePermissionError) << name;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_THROW(security.CreateDirectory(dir.Location(name)), FilePermissionError) << name;
  }
  EXPECT_EQ(ReadTestFile(dir.Join("existing")), "kept");
  EXPECT_EQ(ModeOf(dir.Join("existing")), 0644u);
  EXPECT_FALSE(std::filesystem::exists(dir.Join("target")));
  EXPECT_THROW(security.CreateDirectory(dir.Location("missing/child")), FileNotFoundError);
}

TEST(FileSecurity, ApplyingGrantsTheOwnerAndReplacesOrKeepsTheOtherGrants) {
  struct Case {
    const char* name;
    bool directory;
    unsigned before;
    bool replace;
    unsigned after;
  };
  const Case cases[] = {
      {"readable file replaced", false, 0644, true, 0600},
      {"readable file merged", false, 0644, false, 0644},
      {"read-only file merged", false, 0444, false, 0644},
      {"no grants at all", false, 0000, true, 0600},
      {"program replaced", false, 0755, true, 0700},
      {"set-id program replaced", false, 06755, true, 0700},
      {"set-id program merged", false, 06755, false, 06755},
      {"group-writable file merged", false, 0460, false, 0660},
      {"directory replaced", true, 0755, true, 0700},
      {"read-only directory merged", true, 0555, false, 0755},
      {"sticky directory replaced", true, 01777, true, 0700},
  };
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  for (const FileSecurityKind kind : AllKinds) {
    const FileSecurity security(kind, true);
    for (const Case& c : cases) {
      const std::string path = dir.Join(c.name);
      if (c.directory)
        std::filesystem::create_directory(path);
      else
        WriteTestFile(path, "content");
      ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
      security.ApplyToFile(dir.Location(c.name), c.replace);
      EXPECT_EQ(ModeOf(path), c.after) << c.name;
      std::filesystem::remove(path);
    }
  }
}

TEST(FileSecurity, ApplyingLeavesMissingItemsAndLinksAloneWithoutRaising) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  const FileSecurity security(FileSecurityKind::AdministratorsAndSystem, false);
  WriteTestFile(dir.Join("target"), "content");
  ::chmod(dir.Join("target").c_str(), 0644);
  std::filesystem::create_symlink(dir.Join("target"), dir.Join("link"));

  security.ApplyToFile(dir.Location("missing"), true);
  security.ApplyToFile(FileLocation(), true);
  security.ApplyToFile(dir.Location("link"), true);
  EXPECT_EQ(ModeOf(dir.Join("target")), 0644u);
  EXPECT_TRUE(S_ISLNK(StatusOf(dir.Join("link")).st_mode));
  EXPECT_FALSE(std::filesystem::exists(dir.Join("missing")));
}

TEST(FileSecurity, ApplyingTakesOverAFileOfAnotherAccount) {
  if (!ThreadCapabilities::IsPermitted(CAP_CHOWN)) GTEST_SKIP() << "this account may not hold CAP_CHOWN";
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  const FileSecurity security(FileSecurityKind::AdministratorsSystemAndCurrentUser, false);

  // With the capability on, and with it permitted but off, as a service may
  // run: taking over switches it on for the thread.
  for (const bool capabilityOff : {false, true}) {
    const std::string path = dir.Join("foreign");
    WriteTestFile(path, "secret");
    ASSERT_EQ(::chown(path.c_str(), OtherAccount, OtherAccount), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    std::thread([&] {
      if (capabilityOff) {
        ASSERT_TRUE(ThreadCapabilities::Drop(CAP_CHOWN, false));
        ASSERT_NE(::chown(path.c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);
      }
      security.ApplyToFile(dir.Location("foreign"), true);
    }).join();
    const struct stat status = StatusOf(path);
    EXPECT_EQ(status.st_uid, ::geteuid()) << capabilityOff;
    EXPECT_EQ(status.st_gid, OtherAccount) << "the group is left as it was";
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    std::filesystem::remove(path);
  }

  // A thread that may not hold the capability cannot take the file over, and
  // leaves it as it was.
  const std::string path = dir.Join("kept foreign");
  WriteTestFile(path, "secret");
  ASSERT_EQ(::chown(path.c_str(), OtherAccount, OtherAccount), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  std::thread([&] {
    ASSERT_TRUE(ThreadCapabilities::Drop(CAP_CHOWN, true));
    security.ApplyToFile(dir.Location("kept foreign"), true);
  }).join();
  EXPECT_EQ(StatusOf(path).st_uid, OtherAccount);
  EXPECT_EQ(ModeOf(path), 0644u);
}

}  // namespace
