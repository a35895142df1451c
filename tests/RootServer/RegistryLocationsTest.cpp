#include "RootServer/RegistryLocations.h"

#include <gtest/gtest.h>

TEST(RegistryLocationsTest, UploadNames) {
  EXPECT_EQ(ProductFamilyName, "Orvane");
  EXPECT_EQ(DefaultUploadParentPath, "/cgi-bin/ovhestral/postfile.exe");
}

TEST(RegistryLocationsTest, UploadBufferDefaultsToAFolderOfTheServerFolder) {
  EXPECT_EQ(DefaultUploadBufferDir(FileLocation(UTF8Ref("/opt/hestral/server"))).GetNativePath(),
            "/opt/hestral/server/UploadManagerData/BufferDir");
}
