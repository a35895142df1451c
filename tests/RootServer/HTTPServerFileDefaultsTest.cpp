#include "RootServer/HTTPServerFileDefaults.h"

#include "Shared/Portable/Files/FileIOError.h"

#include <gtest/gtest.h>

#include <string_view>

TEST(HTTPServerFileDefaultsTest, DefaultsLieInsideTheServerFolder) {
  struct Case {
    FileLocation (*make)(const FileLocation&);
    std::string_view expected;
  };
  const Case cases[] = {
      {&WebRootFolder, "/srv/hestral/wwwroot"},
      {&DefaultCertificateFile, "/srv/hestral/certfile.pem"},
      {&DefaultPrivateKeyFile, "/srv/hestral/private.key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.make(FileLocation(UTF8Ref("/srv/hestral"))).GetNativePath(), c.expected);
    // A folder given with its trailing separator gives the same path.
    EXPECT_EQ(c.make(FileLocation(UTF8Ref("/srv/hestral/"))).GetNativePath(), c.expected);
  }
  EXPECT_THROW(WebRootFolder(FileLocation()), EmptyFileLocationError);
}
