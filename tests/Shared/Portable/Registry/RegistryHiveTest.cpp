#include "Shared/Portable/Registry/RegistryHive.h"

#include "Shared/Portable/Registry/RegistryKeyWatcher.h"
#include "Shared/Portable/Registry/RegistryValues.h"
#include "tests/Shared/Portable/Registry/TemporaryHives.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using RegistryHives = TemporaryHives;

bool Exists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

unsigned Mode(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST_F(RegistryHives, ReadsCreateNothingAndTheFirstWriteMakesAnOwnerOnlyFile) {
  AutoUString<UTF8> text;
  RegistrySubkeyInfo info;
  EXPECT_FALSE(ReadRegistryString(HKEY_LOCAL_MACHINE, "Software\\Orvane", "StoragePath", text));
  EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, "Software"));
  EXPECT_FALSE(EnumerateRegistrySubkey(HKEY_LOCAL_MACHINE, 0, info));
  EXPECT_EQ(TryFlushRegistryKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  EXPECT_FALSE(Exists(directory_.Join("machine")));

  ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, "Software\\Orvane", "StoragePath", "/var/opt/x"));
  EXPECT_EQ(Mode(MachineHive()), 0600u);
  EXPECT_EQ(Mode(directory_.Join("machine")) & 0777, 0700u);
  EXPECT_FALSE(Exists(UserHive()));
}

TEST_F(RegistryHives, TheEnvironmentNamesTheFiles) {
  EXPECT_EQ(RegistryHive::MachineHivePath(), MachineHive());
  EXPECT_EQ(RegistryHive::CurrentUserHivePath(), UserHive());

  ASSERT_TRUE(WriteRegistryDword(HKEY_LOCAL_MACHINE, "Software\\Orvane", "Where", 1));
  ASSERT_TRUE(WriteRegistryDword(HKEY_CURRENT_USER, "Software\\Orvane", "Where", 2));
  EXPECT_EQ(Mode(UserHive()), 0600u);
  {
    ScopedEnvironmentVariable other("ORV_REGISTRY", directory_.Join("other.db"));
    std::uint32_t where = 0;
    EXPECT_FALSE(ReadRegistryDword(HKEY_LOCAL_MACHINE, "Software\\Orvane", "Where", where));
    ASSERT_TRUE(WriteRegistryDword(HKEY_LOCAL_MACHINE, "Software\\Orvane", "Where", 3));
    ASSERT_TRUE(ReadRegistryDword(HKEY_LOCAL_MACHINE, "Software\\Orvane", "Where", where));
    EXPECT_EQ(where, 3u);
  }
  for (const auto& [root, expected] : {std::pair{HKEY_LOCAL_MACHINE, 1u}, std::pair{HKEY_CURRENT_USER, 2u}}) {
    std::uint32_t where = 0;
    ASSERT_TRUE(ReadRegistryDword(root, "Software\\Orvane", "Where", where));
    EXPECT_EQ(where, expected);
  }
  EXPECT_TRUE(Exists(directory_.Join("other.db")));
}

// Runs in a child process: writes a value of its own into each of the same
// keys, reading each back. Exits 0 when all went well.
[[noreturn]] void WriteFromChild(int startSignal, char child, int keys) {
  char start;
  const bool started = read(startSignal, &start, 1) == 1;
  bool good = started;
  for (int i = 0; good && i < keys; ++i) {
    const std::string path = "Software\\Orvane\\Shared\\K" + std::to_string(i);
    const std::string name(1, child);
    const std::string text = name + std::to_string(i);
    AutoUString<UTF8> read;
    good = WriteRegistryString(HKEY_LOCAL_MACHINE, path, name, text) &&
           ReadRegistryString(HKEY_LOCAL_MACHINE, path, name, read) && read.ToStdString() == text;
  }
  _exit(good ? 0 : 1);
}

TEST_F(RegistryHives, TwoProcessesWriteOneHiveAtOnceWithoutLosingAValue) {
  // The parent watches the hive's root before the hive exists; the children
  // make the file together.
  RegistryKeyWatcher watcher(OpenExistingRegistryKey(HKEY_LOCAL_MACHINE, "", KEY_READ), true,
                             REG_NOTIFY_CHANGE_LAST_SET);
  watcher.Rearm();
  EXPECT_FALSE(watcher.HasChanged());
  ASSERT_FALSE(Exists(MachineHive()));

  constexpr int Keys = 100;
  int startPipe[2];
  ASSERT_EQ(pipe(startPipe), 0);
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      close(startPipe[1]);
      WriteFromChild(startPipe[0], static_cast<char>('a' + c), Keys);
    }
  }
  close(startPipe[0]);
  ASSERT_EQ(write(startPipe[1], "go", 2), 2);
  close(startPipe[1]);
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  EXPECT_TRUE(watcher.HasChanged());
  int found = 0;
  for (int i = 0; i < Keys; ++i) {
    for (const std::string name : {"a", "b"}) {
      AutoUString<UTF8> text;
      if (ReadRegistryString(HKEY_LOCAL_MACHINE, "Software\\Orvane\\Shared\\K" + std::to_string(i), name, text) &&
          text.ToStdString() == name + std::to_string(i))
        ++found;
    }
  }
  EXPECT_EQ(found, 2 * Keys);
  RegistrySubkeyInfo info;
  EXPECT_TRUE(EnumerateRegistrySubkey(OpenExistingRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Orvane\\Shared", KEY_READ),
                                      Keys - 1, info));
  EXPECT_FALSE(EnumerateRegistrySubkey(OpenExistingRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Orvane\\Shared", KEY_READ),
                                       Keys, info));
  EXPECT_EQ(Mode(MachineHive()), 0600u);
}

}  // namespace
