#include "Shared/Portable/FileLists/FileListMerger.h"

#include "FileListRecorder.h"
#include "Shared/Portable/FileLists/FileListEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

FileListEntry Entry(std::string_view name, const ManyVersion& modified, const ManyVersion& created = {},
                    std::string_view url = "http://h/x") {
  return MakeFileListEntry(UTF8Ref("FILE"), UTF8Ref(url), UTF8Ref(name), 0, 0, {}, created, modified, UTF8Ref(""));
}

FileListHeaderSet Headers(const ManyVersion& sourceVersions, std::uint32_t version = 0) {
  FileListHeaderSet headers;
  headers.sourceVersion = sourceVersions;
  headers.version = version;
  return headers;
}

struct Merge {
  void List(const FileListHeaderSet& headers, const std::vector<FileListEntry>& entries) {
    merger.ReceiveHeaders(headers);
    for (const FileListEntry& e : entries) merger.ReceiveEntry(e);
    merger.End();
  }
  FileListRecorder Result() {
    FileListRecorder recorder;
    merger.Deliver(recorder);
    return recorder;
  }
  FileListMerger merger;
};

TEST(FileListMergerTest, SingleListComesOutSortedWithoutInconsistentEntries) {
  Merge m;
  m.List(Headers({3, 2}, 9), {Entry("b", {1}), Entry("A_", {1}), Entry("a", {2}), Entry("Ab", {3, 2}),
                              Entry("beyond", {3, 3}), Entry("before-creation", {1}, {2})});
  const FileListRecorder r = m.Result();
  ASSERT_EQ(r.headers.size(), 1u);
  EXPECT_EQ(r.headers[0].version, 9u);
  EXPECT_EQ(r.ends, 1);
  EXPECT_EQ(r.FileNames(), (std::vector<std::string>{"a", "A_", "Ab", "b"}));
}

TEST(FileListMergerTest, EarlierEntryMissingFromTheIncomingList) {
  // Merged so far A = (3,3); the incoming list B = (3,2) lacks the name.
  for (const auto& [modified, kept] : {std::pair<ManyVersion, bool>{{3}, false}, {{3, 3}, true}, {{3, 2}, true}}) {
    Merge m;
    m.List(Headers({3, 3}), {Entry("gone", modified), Entry("z", {1})});
    m.List(Headers({3, 2}), {Entry("z", {1})});
    const std::vector<std::string> names = m.Result().FileNames();
    EXPECT_EQ(names.size(), kept ? 2u : 1u) << modified.ToText().View();
  }
}

TEST(FileListMergerTest, IncomingEntryMissingFromTheMergedSide) {
  // The merged side (A = (3,3)) strictly covers (2,1): it saw the file and
  // removed it. The incoming side (B = (3,4)) strictly covers (1): it saw the
  // earlier file and removed it.
  Merge m;
  m.List(Headers({3, 3}), {Entry("removed-by-incoming", {1})});
  m.List(Headers({3, 4}), {Entry("removed", {2, 1}), Entry("seen-equal", {3, 3}), Entry("new", {3, 4})});
  EXPECT_EQ(m.Result().FileNames(), (std::vector<std::string>{"new", "seen-equal"}));
}

TEST(FileListMergerTest, SameNameOnBothSides) {
  struct Case {
    ManyVersion merged, incoming, earlier, entry;
    bool earlierWins;
  };
  const Case cases[] = {
      // eSeen: the merged side saw the incoming entry's change; dSeen: the
  // incoming list saw the earlier entry's change.
  // Incoming newer (A precedes B).
      {{2, 0}, {2, 1}, {2, 0}, {1, 0}, false},  // eSeen, dSeen: incoming wins
      {{2, 5}, {3, 1}, {2, 5}, {1, 1}, true},   // eSeen, not dSeen: earlier wins
      {{2, 0}, {3, 0}, {1, 0}, {3, 0}, false},  // not eSeen
      // Incoming older (B precedes A).
      {{3, 0}, {2, 1}, {3, 0}, {2, 1}, true},   // incoming has not seen the earlier change
      {{3, 1}, {2, 1}, {3, 1}, {2, 1}, true},   // eSeen: earlier wins
      {{3, 0}, {2, 1}, {2, 0}, {2, 1}, false},  // not eSeen, dSeen: incoming wins
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Merge m;
    m.List(Headers(c.merged), {Entry("same", c.earlier, {}, "http://h/earlier")});
    m.List(Headers(c.incoming), {Entry("SAME", c.entry, {}, "http://h/entry")});
    const FileListRecorder r = m.Result();
    ASSERT_EQ(r.entries.size(), 1u) << i;
    EXPECT_EQ(r.entries[0].url.View(), c.earlierWins ? "http://h/earlier" : "http://h/entry") << i;
  }
}

TEST(FileListMergerTest, HeaderSets) {
  Merge m;
  FileListHeaderSet first = Headers({2, 1}, 5);
  first.fullSiteURL = CopiedUString<UTF8>(UTF8Ref("http://first"));
  m.List(first, {});
  FileListHeaderSet second = Headers({1, 3}, 7);
  second.fullSiteURL = CopiedUString<UTF8>(UTF8Ref("http://second"));
  m.List(second, {});
  FileListRecorder r = m.Result();
  EXPECT_EQ(r.headers[0].sourceVersion, ManyVersion({2, 3}));
  EXPECT_EQ(r.headers[0].version, 5u);  // the older list does not set the version
  EXPECT_EQ(r.headers[0].fullSiteURL.View(), "http://first");

  m.List(Headers({3}, 8), {});
  r = m.Result();
  EXPECT_EQ(r.headers[0].sourceVersion, ManyVersion({3, 3}));
  EXPECT_EQ(r.headers[0].version, 8u);

  m.merger.Reset();
  r = m.Result();
  EXPECT_TRUE(r.headers[0].sourceVersion.IsZero());
  EXPECT_TRUE(r.entries.empty());
}

}  // namespace
