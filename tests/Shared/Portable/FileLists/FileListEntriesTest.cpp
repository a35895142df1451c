#include "Shared/Portable/FileLists/FileListEntries.h"

#include "Shared/Portable/MIME/FileListEntryPath.h"
#include "Shared/Portable/Zendrel/OpenSSL/AgentTransform.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

FileListEntry Entry(std::string_view type, std::string_view name) {
  return MakeFileListEntry(UTF8Ref(type), UTF8Ref("http://h/x"), UTF8Ref(name), 0, 0, {}, {}, {}, UTF8Ref(""));
}

TEST(FileListEntriesTest, NameSplitAndPath) {
  struct Case {
    std::string_view type, given, name, fileName, path;
  };
  const Case cases[] = {
      {"NONCLIENTFILEPATH", "dir/sub/file.txt", "dir/sub/", "file.txt", "dir/sub/file.txt"},
      {"NONCLIENTFILEPATH", "dir\\file.txt", "dir\\", "file.txt", "dir\\file.txt"},
      {"FILE", "dir/sub/file.txt", "dir/sub/file.txt", "file.txt", "file.txt"},
      {"NONCLIENTFILE", "plain.txt", "plain.txt", "plain.txt", "plain.txt"},
      {"NONCLIENTFILEPATH", "plain.txt", "plain.txt", "plain.txt", "plain.txt"},
  };
  for (const Case& c : cases) {
    const FileListEntry e = Entry(c.type, c.given);
    EXPECT_EQ(e.name.View(), c.name) << c.given;
    EXPECT_EQ(e.fileName.Text().View(), c.fileName) << c.given;
    EXPECT_EQ(FileListEntryPath(e).View(), c.path) << c.given;
  }
  EXPECT_TRUE(Entry("FILE", "dir/" + std::string(257, 'a')).fileName.Empty());
}

TEST(FileListEntriesTest, KeyOrderIgnoresCaseAndPutsUnderscoreBeforeLetters) {
  EXPECT_EQ(CompareEntryFileNames(FileName(UTF8Ref("README.txt")), FileName(UTF8Ref("readme.TXT"))), 0);
  EXPECT_LT(CompareEntryFileNames(FileName(UTF8Ref("a_b")), FileName(UTF8Ref("aB"))), 0);
  EXPECT_LT(CompareEntryFileNames(FileName(UTF8Ref("ab")), FileName(UTF8Ref("abc"))), 0);
}

TEST(FileListEntriesTest, DigestListHoldsOneDigestPerAlgorithm) {
  std::vector<FileListDigest> digests;
  EXPECT_FALSE(HasSHA1Digest(digests));
  EXPECT_TRUE(AddDigest(digests, {CopiedUString<UTF8>(UTF8Ref("sha256")), "01"}));
  EXPECT_TRUE(AddDigest(digests, {CopiedUString<UTF8>(UTF8Ref("sha1")), "02"}));
  EXPECT_FALSE(AddDigest(digests, {CopiedUString<UTF8>(UTF8Ref("SHA1")), "03"}));
  EXPECT_TRUE(HasSHA1Digest(digests));
  ASSERT_EQ(digests.size(), 2u);
  EXPECT_EQ(digests[1].hex, "02");

  std::vector<FileListDigest> same = digests;
  EXPECT_TRUE(DigestsEqual(digests, same));
  std::swap(same[0], same[1]);
  EXPECT_FALSE(DigestsEqual(digests, same));
  same.pop_back();
  EXPECT_FALSE(DigestsEqual(digests, same));
}

TEST(FileListEntriesTest, TransformedFileKey) {
  const AgentTransform none;
  const std::string sha1Bytes(20, '\x11');
  const OpenSSLHashValue sha1{ConstData(sha1Bytes), UTF8Ref("sha1")};
  EXPECT_EQ(MakeTransformedFileKey(none, 0x0102030405060708ull, sha1),
            std::string("\x01\x00\x00\x01\x02\x03\x04\x05\x06\x07\x08", 11) + sha1Bytes);

  const AgentTransform plain{AgentTransform::WithoutParameters, {}, {}};
  const std::string sha256Bytes(32, '\x22');
  const OpenSSLHashValue sha256{ConstData(sha256Bytes), UTF8Ref("sha256")};
  EXPECT_EQ(MakeTransformedFileKey(plain, 5, sha256),
            std::string("\x02\x00\x01\x00\x00\x00\x00\x00\x00\x00\x05", 11) + "sha256:" + sha256Bytes);
}

}  // namespace
