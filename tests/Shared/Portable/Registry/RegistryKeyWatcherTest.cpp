#include "Shared/Portable/Registry/RegistryKeyWatcher.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Registry/RegistryHive.h"
#include "Shared/Portable/Registry/RegistryValues.h"
#include "tests/Shared/Portable/Registry/TemporaryHives.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using RegistryKeyWatchers = TemporaryHives;

constexpr std::string_view Section = "Software\\Wow6432Node\\Orvane\\Hestral Server";

RegistryKeyWatcher Watch(std::string_view path, bool subtree) {
  return RegistryKeyWatcher(OpenRegistryKey(HKEY_LOCAL_MACHINE, path), subtree,
                            REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET);
}

TEST_F(RegistryKeyWatchers, ReportFirstAndThenOnlyChangesUntilRearmed) {
  RegistryKeyWatcher watcher = Watch(Section, false);
  EXPECT_TRUE(watcher.HasChanged());
  EXPECT_TRUE(watcher.HasChanged());
  watcher.Rearm();
  EXPECT_FALSE(watcher.HasChanged());

  ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, Section, "LogPath", "/tmp/a.log"));
  EXPECT_TRUE(watcher.HasChanged());
  EXPECT_TRUE(watcher.HasChanged());  // until the owner rearms
  watcher.Rearm();
  EXPECT_FALSE(watcher.HasChanged());

  // Writing a value of another key, above or beside, is no change of this one.
  ASSERT_TRUE(WriteRegistryDword(HKEY_LOCAL_MACHINE, "Software\\Orvane", "Other", 1));
  EXPECT_FALSE(watcher.HasChanged());

  ASSERT_EQ(TryDeleteRegistryValue(OpenRegistryKey(HKEY_LOCAL_MACHINE, Section), "LogPath"), ERROR_SUCCESS);
  EXPECT_TRUE(watcher.HasChanged());

  // An empty watcher holds nothing and reports nothing.
  RegistryKeyWatcher moved(std::move(watcher));
  EXPECT_FALSE(watcher.HasChanged());
  EXPECT_TRUE(moved.HasChanged());
}

TEST_F(RegistryKeyWatchers, ASubtreeWatchSeesChangesBelowTheKey) {
  RegistryKeyWatcher tree = Watch(Section, true);
  RegistryKeyWatcher key = Watch(Section, false);
  tree.Rearm();
  key.Rearm();

  ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, "Software\\Orvane\\Hestral Server\\Tamsel", "A", "1"));
  EXPECT_TRUE(tree.HasChanged());
  EXPECT_TRUE(key.HasChanged());  // a subkey was added
  tree.Rearm();
  key.Rearm();

  ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, "Software\\Orvane\\Hestral Server\\Tamsel", "A", "2"));
  EXPECT_TRUE(tree.HasChanged());
  EXPECT_FALSE(key.HasChanged());
}

TEST_F(RegistryKeyWatchers, AChangeMadeWhileTheOwnerReadsIsNotLost) {
  RegistryKeyWatcher watcher = Watch(Section, false);
  ASSERT_TRUE(watcher.HasChanged());
  // The owner reads its settings; meanwhile another writer changes one.
  ASSERT_TRUE(WriteRegistryDword(HKEY_LOCAL_MACHINE, Section, "Verbose", 1));
  watcher.Rearm();
  EXPECT_TRUE(watcher.HasChanged());
}

TEST_F(RegistryKeyWatchers, SeeTheKeyDeletedAndMadeAnew) {
  const std::string_view path = "Software\\Orvane\\Hestral Server\\Quiller";
  RegistryKeyWatcher watcher = Watch(path, false);
  watcher.Rearm();
  ASSERT_EQ(TryDeleteRegistryKey(HKEY_LOCAL_MACHINE, path), ERROR_SUCCESS);
  EXPECT_TRUE(watcher.HasChanged());
  watcher.Rearm();
  EXPECT_FALSE(watcher.HasChanged());
  OpenRegistryKey(HKEY_LOCAL_MACHINE, path);
  EXPECT_TRUE(watcher.HasChanged());
}

TEST_F(RegistryKeyWatchers, SeeWritesOfAnotherConnection) {
  RegistryKeyWatcher watcher = Watch(Section, false);
  watcher.Rearm();

  auto other = std::make_shared<RegistryHive>(MachineHive());
  const RegistryKey root = RegistryKey::HiveRoot(other);
  ASSERT_TRUE(WriteRegistryString(root, Section, "LogPath", "/tmp/b.log"));
  EXPECT_TRUE(watcher.HasChanged());
}

TEST_F(RegistryKeyWatchers, NeedTheNotifyRight) {
  OpenRegistryKey(HKEY_LOCAL_MACHINE, Section);
  RegistryKeyWatcher watcher(OpenExistingRegistryKey(HKEY_LOCAL_MACHINE, Section, KEY_QUERY_VALUE), false,
                             REG_NOTIFY_CHANGE_LAST_SET);
  try {
    watcher.HasChanged();
    FAIL() << "watched without the right";
  } catch (const Windows::Error& error) {
    EXPECT_EQ(error.Code(), static_cast<std::uint32_t>(EACCES));
  }
}

}  // namespace
