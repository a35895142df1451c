#include "Shared/Portable/FileLists/STDFileList.h"

#include "Shared/Portable/FileLists/FileListEntries.h"
#include "Shared/Portable/FileLists/STDFileListMaker.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Portable/Net/URLInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

FileListEntry Entry(std::string_view type, std::string_view name) {
  return MakeFileListEntry(UTF8Ref(type), UTF8Ref("http://h/x"), UTF8Ref(name), 0, 0, {}, {}, {}, UTF8Ref(""));
}

struct CountingObserver : STDFileListObserver {
  void EntryAccepted() override { ++count; }
  int count = 0;
};

TEST(STDFileListTest, DifferenceURLForReaderVersions) {
  FileListHeaderSet headers;
  headers.version = 10;
  headers.siteDiffList = CopiedUString<UTF8>(UTF8Ref("0101"));
  headers.siteDiffBaseURL = CopiedUString<UTF8>(UTF8Ref("base/"));
  const std::pair<std::int32_t, std::string_view> cases[] = {
      {8, "base/8"}, {9, ""}, {6, "base/6"}, {5, ""}, {0, ""}, {10, ""}, {11, ""}, {-1, ""},
  };
  for (const auto& [reader, url] : cases) EXPECT_EQ(DifferenceURLForVersion(headers, reader).View(), url) << reader;

  headers.siteDiffBaseURL = CopiedUString<UTF8>();
  EXPECT_EQ(DifferenceURLForVersion(headers, 8).View(), "");
}

TEST(STDFileListTest, EntriesByTypeAndAcceptance) {
  CountingObserver observer;
  STDFileList clientOnly(true, &observer);
  clientOnly.ReceiveEntry(Entry("NONCLIENTFILE", "a"));
  clientOnly.ReceiveEntry(Entry("NONCLIENTFILEPATH", "d/b"));
  clientOnly.ReceiveEntry(Entry("OTHER", "c"));
  EXPECT_EQ(clientOnly.EntryCount(), 0u);
  EXPECT_FALSE(clientOnly.Modified());
  EXPECT_EQ(observer.count, 0);
  clientOnly.ReceiveEntry(Entry("FILE", "f"));
  EXPECT_EQ(clientOnly.EntryCount(), 1u);
  EXPECT_TRUE(clientOnly.Modified());
  EXPECT_EQ(observer.count, 1);

  STDFileList all(false);
  for (const char* type : {"FILE", "NONCLIENTFILE", "NONCLIENTFILEPATH", "file"}) all.ReceiveEntry(Entry(type, "x"));
  EXPECT_EQ(all.EntryCount(), 3u);
  EXPECT_EQ(all.EntryAt(2).type.View(), "NONCLIENTFILEPATH");
  EXPECT_THROW(all.EntryAt(3), std::out_of_range);
}

TEST(STDFileListTest, FindEntryIgnoresCaseOfTheFileNameOnly) {
  STDFileList list(false);
  list.ReceiveEntry(Entry("FILE", "readme.txt"));
  list.ReceiveEntry(Entry("NONCLIENTFILEPATH", "docs/readme.txt"));
  const FileName key(UTF8Ref("README.TXT"));
  EXPECT_EQ(list.FindEntry(key, UTF8Ref("readme.txt")), &list.EntryAt(0));
  EXPECT_EQ(list.FindEntry(key, UTF8Ref("docs/")), &list.EntryAt(1));
  EXPECT_EQ(list.FindEntry(key, UTF8Ref("README.TXT")), nullptr);
  EXPECT_EQ(list.FindEntry(FileName(UTF8Ref("other")), UTF8Ref("readme.txt")), nullptr);
}

FileListHeaderSet Headers() {
  FileListHeaderSet headers;
  headers.version = 10;
  headers.sourceVersion = ManyVersion{3, 1};
  headers.fullSiteURL = CopiedUString<UTF8>(UTF8Ref("http://site/full"));
  headers.fullSiteURLSize = 77;
  headers.relevance = CopiedUString<UTF8>(UTF8Ref("true"));
  headers.siteDiffBaseURL = CopiedUString<UTF8>(UTF8Ref("http://site/diff/"));
  headers.siteDiffList = CopiedUString<UTF8>(UTF8Ref("11"));
  headers.uniqueID = 5;
  headers.actionSiteEpochText = CopiedUString<UTF8>(UTF8Ref("Sat, 29 Feb 2020 01:02:03 +0000"));
  headers.displayName = CopiedUString<UTF8>(UTF8Ref("Site"));
  return headers;
}

TEST(STDFileListTest, MakerAppliesTheHeaderSet) {
  STDFileList list(false);
  list.ReceiveEntry(Entry("FILE", "old"));
  FileListHeaderSet copy;
  STDFileListMaker maker(list, 9, &copy);
  maker.ReceiveHeaders(Headers());
  maker.ReceiveEntry(Entry("FILE", "new"));
  maker.End();

  EXPECT_EQ(copy.uniqueID, 5u);
  ASSERT_EQ(list.EntryCount(), 1u);
  EXPECT_EQ(list.EntryAt(0).name.View(), "new");
  EXPECT_EQ(list.Version(), 10u);
  EXPECT_EQ(list.SourceVersions(), ManyVersion({3, 1}));
  EXPECT_EQ(list.SiteURL().View(), "http://site/full");
  EXPECT_EQ(list.DifferenceURL().View(), "http://site/diff/9");
  EXPECT_EQ(list.FullSiteURLSize(), 77u);
  EXPECT_EQ(list.Relevance().View(), "true");
  EXPECT_EQ(list.UniqueID(), 5u);
  EXPECT_TRUE(list.HasEpoch());
  EXPECT_EQ(list.Epoch().MicrosecondsSinceEpoch(),
            ParseDateTime(UTF8Ref("Sat, 29 Feb 2020 01:02:03 +0000")).MicrosecondsSinceEpoch());
  EXPECT_EQ(list.DisplayName().View(), "Site");
  EXPECT_TRUE(list.Modified());
}

TEST(STDFileListTest, MakerRefusesANonAsciiSiteURLAndAnUnreadableEpoch) {
  STDFileList list(false);
  STDFileListMaker maker(list, 0);
  FileListHeaderSet headers = Headers();
  headers.fullSiteURL = CopiedUString<UTF8>(UTF8Ref("http://s\xC3\xA9te/"));
  list.ReceiveEntry(Entry("FILE", "old"));
  EXPECT_THROW(maker.ReceiveHeaders(headers), URLNonAscii);
  EXPECT_EQ(list.EntryCount(), 0u);
  EXPECT_EQ(list.Version(), 0u);

  headers = Headers();
  headers.actionSiteEpochText = CopiedUString<UTF8>(UTF8Ref("yesterday"));
  EXPECT_ANY_THROW(maker.ReceiveHeaders(headers));
  EXPECT_FALSE(list.HasEpoch());

  headers.actionSiteEpochText = CopiedUString<UTF8>();
  maker.ReceiveHeaders(headers);
  EXPECT_FALSE(list.HasEpoch());
  EXPECT_EQ(list.DifferenceURL().View(), "");
}

}  // namespace
