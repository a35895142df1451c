#include "Shared/CustomSites/MirrorSiteLocation.h"

#include "Shared/Portable/MIME/ManyVersion.h"

#include <gtest/gtest.h>

#include <string>

TEST(MirrorSiteLocation, NameCarriesTheVersionVectorChecksumOnlyWhenReplicated) {
  const FileLocation directory("/var/mirror");
  EXPECT_EQ(MirrorSiteLocation(directory, 5, 3, ManyVersion()).Path().Ref().ToStdString(),
            "/var/mirror/hestralmirror_5_3");
  const ManyVersion replicated{0, 4, 2};
  EXPECT_EQ(MirrorSiteLocation(directory, 5, 3, replicated).Path().Ref().ToStdString(),
            "/var/mirror/manymirror_5_3_" + std::to_string(replicated.Checksum()));
}
