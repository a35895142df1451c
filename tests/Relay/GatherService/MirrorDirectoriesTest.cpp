#include "Relay/GatherService/MirrorDirectories.h"

#include "Shared/CustomSites/MirrorSiteLocation.h"
#include "Shared/Portable/Charsets/TextFiles.h"
#include "Shared/Portable/Files/FileLoop.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class MirrorDirectoriesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  static std::string Digest(const std::string& algorithm, const std::string& bytes) {
    return HashData(ConstData(bytes), DigestByName(UTF8Ref(algorithm))).ToHexStdString();
  }
  FileLocation Folder(const std::string& name) {
    const FileLocation folder(UTF8Ref(directory_.Join(name)));
    folder.CreateDirectories();
    return folder;
  }
  static std::set<std::string> Names(const FileLocation& folder) {
    std::set<std::string> names;
    for (FileLoop loop(folder); loop.HasCurrent(); loop.Next()) names.insert(std::string(loop.CurrentName().View()));
    return names;
  }

  TemporaryDirectory directory_;
};

TEST_F(MirrorDirectoriesTest, ManyVersionFilesAreNamedByTheDigestOfTheTextForm) {
  const FileLocation mirror(UTF8Ref("/m"));
  const std::string empty = Digest("sha1", "");
  const std::string twelve = Digest("sha1", "1,2");
  EXPECT_EQ(ManyVersionDigest(ManyVersion()).View(), empty);
  EXPECT_EQ(ManyVersionDigest(ManyVersion({1, 2, 0})).View(), twelve);
  EXPECT_EQ(ManyDirListLocation(mirror, ManyVersion({1, 2})).Path().View(), "/m/__mdirlist_" + twelve);
  EXPECT_EQ(CompressedManyDirListLocation(mirror, ManyVersion({1, 2})).Path().View(), "/m/__mdirlistc_" + twelve);
  EXPECT_EQ(AllDiffsLocation(mirror, ManyVersion({1, 2})).Path().View(), "/m/__alldiffs_" + twelve);
  EXPECT_EQ(FullSiteLocation(mirror, ManyVersion({1, 2})).Path().View(), "/m/__fullsite_" + twelve);
  EXPECT_EQ(DiffSiteLocation(mirror, ManyVersion(), ManyVersion({1, 2})).Path().View(),
            "/m/__diffsite_" + empty + "_to_" + twelve);
}

TEST_F(MirrorDirectoriesTest, SiteFilesAreCachedByContentAndFoundFromTheirListEntries) {
  const FileLocation site = Folder("site");
  const FileLocation cache = Folder("cache");
  WriteFileBytes(std::string("alpha"), FileLocation(site, UTF8Ref("a.txt")));
  WriteFileBytes(std::string("list"), FileLocation(site, UTF8Ref("__sdirlist")));
  WriteFileBytes(std::string("mail"), FileLocation(site, UTF8Ref("__maillist")));
  FileLocation(site, UTF8Ref("sub")).CreateDirectory();
  CopySiteFilesToGatherCache(cache, site);
  const std::string alpha256 = Digest("sha256", "alpha") + ".sha256";
  const std::string alpha1 = Digest("sha1", "alpha") + ".sha1";
  EXPECT_EQ(Names(cache), (std::set<std::string>{alpha256, alpha1, Digest("sha256", "mail") + ".sha256",
                                                 Digest("sha1", "mail") + ".sha1"}));

  FileListEntry entry;
  entry.haURLName = CopiedUString<UTF8>(UTF8Ref(alpha1));
  EXPECT_EQ(FindCachedFile(cache, entry).Path().View(), directory_.Join("cache/" + alpha1));

  // A hash-addressed name that would leave the cache is not followed; the
  // digests still find the copy.
  entry.haURLName = CopiedUString<UTF8>(UTF8Ref("../site/a.txt"));
  entry.digests = {FileListDigest{CopiedUString<UTF8>(UTF8Ref("sha256")), Digest("sha256", "alpha")}};
  EXPECT_EQ(FindCachedFile(cache, entry).Path().View(), directory_.Join("cache/" + alpha256));

  // Nothing cached: the first candidate, which does not exist.
  entry.haURLName = CopiedUString<UTF8>(UTF8Ref("missing.sha1"));
  entry.digests = {FileListDigest{CopiedUString<UTF8>(UTF8Ref("sha256")), Digest("sha256", "other")}};
  EXPECT_EQ(FindCachedFile(cache, entry).Path().View(), directory_.Join("cache/missing.sha1"));
}

// A many-version listing of one file whose cached copy is named `cached`.
std::string Listing(std::uint32_t version, const std::string& manyVersion, const std::string& cached) {
  return "MIME-Version: 1.0\r\nContent-Type: multipart/x-directory2; boundary=\"B\"\r\nVersion: " +
         std::to_string(version) + "\r\nSource-versions: " + manyVersion +
         "\r\n\r\n--B\r\n\r\nName: a.txt\r\nType: FILE\r\nURL: http://site.test/a.txt\r\nSize: 1\r\n"
         "HAURLNAME: " + cached + "\r\nModified: Sun, 13 Sep 2020 12:26:40 +0000\r\n\r\n--B--\r\n";
}

TEST_F(MirrorDirectoriesTest, CleanupKeepsTheGreatestManyVersionsAndWhatTheirListingsName) {
  const FileLocation root = Folder("ovmirror/ruzozed");
  const FileLocation mirror = Folder("ovmirror/ruzozed/manydirlists_5");
  const FileLocation cache = Folder("ovmirror/ruzozed/gathercache");
  const FileLocation site = Folder("ruzozed");
  const ManyVersion versions[] = {ManyVersion({0, 1}), ManyVersion({0, 2}), ManyVersion({1, 0})};
  std::string digests[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    digests[i] = std::string(ManyVersionDigest(versions[i]).View());
    WriteFileBytes(Listing(i + 1, std::string(versions[i].ToText().View()), "file" + std::to_string(i)),
                   ManyDirListLocation(mirror, versions[i]));
    WriteFileBytes(std::string("x"), FullSiteLocation(mirror, versions[i]));
    WriteFileBytes(std::string("x"), FileLocation(cache, UTF8Ref("file" + std::to_string(i))));
    MirrorSiteLocation(root, 5, i + 1, versions[i]).CreateDirectory();
  }
  WriteFileBytes(std::string("x"), DiffSiteLocation(mirror, versions[0], versions[2]));
  WriteFileBytes(std::string("x"), FileLocation(cache, UTF8Ref("unlisted")));
  MirrorSiteLocation(root, 55, 1, versions[0]).CreateDirectory();

  Cleanup(mirror, root, site, cache, 5, 2);

  // {1,0} and {0,2} are the greatest; a difference towards a kept one stays.
  EXPECT_EQ(Names(mirror), (std::set<std::string>{"__mdirlist_" + digests[1], "__fullsite_" + digests[1],
                                                  "__mdirlist_" + digests[2], "__fullsite_" + digests[2],
                                                  "__diffsite_" + digests[0] + "_to_" + digests[2]}));
  EXPECT_EQ(Names(cache), (std::set<std::string>{"file1", "file2"}));
  const std::set<std::string> copies = Names(root);
  EXPECT_EQ(copies.count(std::string(MirrorSiteLocation(root, 5, 1, versions[0]).LastComponent().Text().View())), 0u);
  EXPECT_EQ(copies.count(std::string(MirrorSiteLocation(root, 5, 2, versions[1]).LastComponent().Text().View())), 1u);
  EXPECT_EQ(copies.count(std::string(MirrorSiteLocation(root, 55, 1, versions[0]).LastComponent().Text().View())), 1u);

  Cleanup(mirror, root, site, cache, 5, 0);
  EXPECT_TRUE(Names(mirror).empty());
  EXPECT_TRUE(Names(cache).empty());
}

}  // namespace
