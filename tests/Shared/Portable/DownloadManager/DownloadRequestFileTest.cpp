#include "Shared/Portable/DownloadManager/DownloadRequestFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DownloadRequestFile, ReadsTheActionsDownloadsNumberedFromOne) {
  const DownloadRequestFile file =
      ParseDownloadRequestFile("+\r\n40\r\nsha1:aa\r\nsize:10\r\nhttp://h/a\r\nsha1:bb\r\nsize:0\r\nhttps://h/b\r\n");
  EXPECT_TRUE(file.succeeded);
  EXPECT_EQ(file.actionID, 40u);
  ASSERT_EQ(file.downloads.size(), 2u);
  EXPECT_EQ(file.downloads[1], DownloadRequestTarget::Indexed(40, 2, "https://h/b", {{"sha1", "bb"}}, 0));
  EXPECT_TRUE(file.downloads[0].IsIndexed());

  const DownloadRequestFile none = ParseDownloadRequestFile("-\n40\n");
  EXPECT_FALSE(none.succeeded);
  EXPECT_TRUE(none.downloads.empty());
}

TEST(DownloadRequestFile, RefusesMalformedFiles) {
  for (const char* text : {"", "*\n1\n", "+\nx\n", "+\n1\nsha1:a\nsize:1\n", "+\n1\nmd5:a\nsize:1\nhttp://h\n",
                           "+\n1\nsha1:a\nsize:big\nhttp://h\n"})
    EXPECT_THROW(ParseDownloadRequestFile(text), InvalidDownloadRequestFile) << text;
}

TEST(DownloadRequestTarget, KindsAndFileNames) {
  const auto request = DownloadRequestTarget::URLRequest(5);
  const auto indexed = DownloadRequestTarget::Indexed(5, 2, "http://h/x");
  const auto dynamic = DownloadRequestTarget::Dynamic(5, "http://h/y", {{"sha256", "ff"}}, 9);
  EXPECT_TRUE(request.IsURLRequest() && !request.IsIndexed() && !request.IsDynamic());
  EXPECT_TRUE(!indexed.IsURLRequest() && indexed.IsIndexed() && !indexed.IsDynamic());
  EXPECT_TRUE(!dynamic.IsURLRequest() && !dynamic.IsIndexed() && dynamic.IsDynamic());
  EXPECT_EQ(DownloadTargetFileName(request), "urlrequest_5");
  EXPECT_EQ(DownloadTargetFileName(indexed), "indexed_5_2");
  EXPECT_EQ(DownloadTargetFileName(dynamic), "dynamic_ff");
}

}  // namespace
