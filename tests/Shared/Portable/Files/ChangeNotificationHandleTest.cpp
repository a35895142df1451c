#include "Shared/Portable/Files/ChangeNotificationHandle.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>

namespace {

TEST(ChangeNotificationHandle, SignalsAChangeUntilRearmed) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  ChangeNotificationHandle handle;
  EXPECT_FALSE(HasDirectoryChanged(handle));  // the empty handle
  WatchDirectory(dir.Location(), handle);
  EXPECT_FALSE(handle.Wait(0));
  EXPECT_FALSE(HasDirectoryChanged(handle));

  WriteTestFile(dir.Join("new"), "x");
  EXPECT_TRUE(handle.Wait(0));
  EXPECT_TRUE(handle.Wait(0));  // stays signalled until re-armed
  EXPECT_TRUE(HasDirectoryChanged(handle));
  EXPECT_FALSE(HasDirectoryChanged(handle));

  ASSERT_EQ(::unlink(dir.Join("new").c_str()), 0);
  EXPECT_TRUE(HasDirectoryChanged(handle));
}

TEST(ChangeNotificationHandle, WritesCountButSubdirectoryContentsDoNot) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("file"), "x");
  ASSERT_EQ(::mkdir(dir.Join("sub").c_str(), 0755), 0);
  ChangeNotificationHandle handle(dir.Location(), ChangeNotificationHandle::StandardFilter);
  WriteTestFile(dir.Join("sub/inner"), "y");
  EXPECT_FALSE(HasDirectoryChanged(handle));
  WriteTestFile(dir.Join("file"), "changed");
  EXPECT_TRUE(HasDirectoryChanged(handle));
}

TEST(ChangeNotificationHandle, AMissingDirectoryRaisesTheSystemError) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  ChangeNotificationHandle handle;
  try {
    WatchDirectory(dir.Location("missing"), handle);
    ADD_FAILURE() << "watched a missing directory";
  } catch (const Windows::Error& e) {
    EXPECT_EQ(e.Code(), static_cast<std::uint32_t>(ENOENT));
  }
  EXPECT_TRUE(handle.Empty());
  WriteTestFile(dir.Join("file"), "x");
  EXPECT_THROW(ChangeNotificationHandle(dir.Location("file"), ChangeNotificationHandle::StandardFilter),
               Windows::Error);
}

}  // namespace
