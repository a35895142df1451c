#include "Relay/GatherService/URLToGatherIDMap.h"

#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

class URLToGatherIDMapTest : public ::testing::Test {
protected:
  std::string MapFile() const { return directory_.Join("ovemapfile.xml"); }
  std::string LegacyFile() const { return directory_.Join("ovemapfile"); }
  FileLocation Folder() const { return directory_.Location(); }

  // Records of the older file: little-endian length, site ID, URL bytes.
  static std::string LegacyRecords(const std::vector<std::pair<std::uint32_t, std::string>>& records,
                                   std::uint32_t extraLength = 0) {
    std::string data;
    const auto put = [&](std::uint32_t value) {
      for (int i = 0; i < 4; ++i) data += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    for (const auto& [id, url] : records) {
      put(static_cast<std::uint32_t>(url.size()) + 8 + extraLength);
      put(id);
      data += url;
    }
    return data;
  }

  TemporaryDirectory directory_;
};

}  // namespace

TEST_F(URLToGatherIDMapTest, NewURLsGetIncreasingIDsThatAreNeverReused) {
  URLToGatherIDMap map(Folder());
  EXPECT_EQ(map.GetOrCreateSiteID("http://a.test:52311/cgi-bin/bfgather.exe/actionsite"), 1u);
  EXPECT_EQ(map.GetOrCreateSiteID("http://a.test/sites/two"), 2u);
  EXPECT_EQ(map.GetOrCreateSiteID("http://a.test/sites/three"), 3u);
  EXPECT_EQ(map.GetOrCreateSiteID("http://a.test/sites/two"), 2u);

  EXPECT_EQ(map.RemoveURL("http://a.test/sites/two"), 2u);
  EXPECT_EQ(map.FindSiteID("http://a.test/sites/two"), 0u);
  EXPECT_EQ(map.GetOrCreateSiteID("http://a.test/sites/four"), 4u);
  EXPECT_EQ(map.RemoveURL("http://a.test/sites/two"), 0u);
}

TEST_F(URLToGatherIDMapTest, TheKeyIsSchemeAuthorityAndPath) {
  URLToGatherIDMap map(Folder());
  const std::uint32_t id = map.GetOrCreateSiteID("http://a.test/sites/one?x=1#top");
  EXPECT_EQ(map.FindSiteID("http://a.test/sites/one"), id);
  EXPECT_EQ(map.GetURL(id).ToStdString(), "http://a.test/sites/one");
  EXPECT_NE(map.GetOrCreateSiteID("HTTP://a.test/sites/one"), id);
  EXPECT_NE(map.GetOrCreateSiteID("http://A.test/sites/one"), id);

  // Without a scheme, an authority or a path there is no key.
  for (const std::string url : {"a.test/sites/one", "http:/sites/one", "http://a.test", "", "mailto:x@a.test"}) {
    EXPECT_EQ(map.GetOrCreateSiteID(UTF8Ref(url)), 0u) << url;
    EXPECT_EQ(map.FindSiteID(UTF8Ref(url)), 0u) << url;
    EXPECT_EQ(map.RemoveURL(UTF8Ref(url)), 0u) << url;
  }
  EXPECT_EQ(map.CopyEntries().size(), 3u);
}

TEST_F(URLToGatherIDMapTest, TheMapFileIsRewrittenOnEveryChangeAndReadBack) {
  {
    URLToGatherIDMap map(Folder());
    map.GetOrCreateSiteID("http://b.test/z");
    map.GetOrCreateSiteID("http://a.test/x&y<\xc3\xa9>");
  }
  EXPECT_EQ(ReadTestFile(MapFile()),
            "<?xml version=\"1.0\"?>\r\n"
            "<URLtoID NextID=\"3\">\r\n"
            "\t<UrlToIdPair ID=\"2\">http://a.test/x&amp;y&lt;&#xc3;&#xa9;&gt;</UrlToIdPair>\r\n"
            "\t<UrlToIdPair ID=\"1\">http://b.test/z</UrlToIdPair>\r\n"
            "</URLtoID>");

  URLToGatherIDMap reread(Folder());
  EXPECT_EQ(reread.FindSiteID("http://a.test/x&y<\xc3\xa9>"), 2u);
  EXPECT_EQ(reread.FindSiteID("http://b.test/z"), 1u);
  EXPECT_EQ(reread.NextID(), 3u);
  EXPECT_EQ(reread.GetOrCreateSiteID("http://c.test/new"), 3u);
  EXPECT_EQ(reread.RemoveKey("http://b.test/z"), 1u);

  URLToGatherIDMap third(Folder());
  EXPECT_EQ(third.CopyEntries(),
            (URLToGatherIDMap::Entries{{"http://a.test/x&y<\xc3\xa9>", 2}, {"http://c.test/new", 3}}));
  EXPECT_EQ(third.GetURLText(1).ToStdString(), "No URL for provided ID.");
  EXPECT_THROW(third.GetURL(1), NoSuchGatherSiteID);
}

TEST_F(URLToGatherIDMapTest, AnEmptyTableWritesTheRootOnOneLine) {
  URLToGatherIDMap map(Folder());
  EXPECT_EQ(ReadTestFile(MapFile()), "<?xml version=\"1.0\"?>\r\n<URLtoID NextID=\"1\"></URLtoID>");
}

TEST_F(URLToGatherIDMapTest, MapFilesThatLoadOrFallBack) {
  const struct {
    const char* what;
    std::string file;
    URLToGatherIDMap::Entries entries;
    std::uint32_t nextID;
  } cases[] = {
      {"names do not matter, the first attribute does",
       "<?xml version=\"1.0\"?><Other Next=\"9\" NextID=\"2\"><Pair Id=\"4\">http://a.test/x</Pair></Other>",
       {{"http://a.test/x", 4}},
       9},
      {"an entry without a key is skipped",
       "<URLtoID NextID=\"5\"><UrlToIdPair ID=\"1\">not a url</UrlToIdPair>"
       "<UrlToIdPair ID=\"2\">http://a.test/y?q</UrlToIdPair></URLtoID>",
       {{"http://a.test/y?q", 2}},
       5},
      {"a repeated URL", "<URLtoID NextID=\"5\"><UrlToIdPair ID=\"1\">http://a.test/x</UrlToIdPair>"
                         "<UrlToIdPair ID=\"2\">http://a.test/x</UrlToIdPair></URLtoID>", {}, 1},
      {"an entry without an attribute", "<URLtoID NextID=\"5\"><UrlToIdPair>http://a.test/x</UrlToIdPair></URLtoID>",
       {}, 1},
      {"a root without an attribute", "<URLtoID><UrlToIdPair ID=\"1\">http://a.test/x</UrlToIdPair></URLtoID>", {}, 1},
      {"a number that does not parse", "<URLtoID NextID=\"five\"></URLtoID>", {}, 1},
      {"an element left open", "<URLtoID NextID=\"5\"><UrlToIdPair ID=\"1\">http://a.test/x</UrlToIdPair>", {}, 1},
      {"no root", "", {}, 1},
  };
  for (const auto& c : cases) {
    WriteTestFile(MapFile(), c.file);
    URLToGatherIDMap map(Folder());
    EXPECT_EQ(map.CopyEntries(), c.entries) << c.what;
    EXPECT_EQ(map.NextID(), c.nextID) << c.what;
  }
  // A file that fell back was rewritten from what the fallback gave.
  EXPECT_EQ(ReadTestFile(MapFile()), "<?xml version=\"1.0\"?>\r\n<URLtoID NextID=\"1\"></URLtoID>");
}

TEST_F(URLToGatherIDMapTest, TheLegacyFileIsConvertedOnce) {
  WriteTestFile(LegacyFile(), LegacyRecords({{3, "http://a.test/three"}, {9, "http://a.test/nine"}}) +
                                  LegacyRecords({{0, ""}}) + "ignored after the end record");
  {
    URLToGatherIDMap map(Folder());
    EXPECT_EQ(map.CopyEntries(), (URLToGatherIDMap::Entries{{"http://a.test/nine", 9}, {"http://a.test/three", 3}}));
    EXPECT_EQ(map.NextID(), 10u);
  }
  EXPECT_FALSE(std::filesystem::exists(LegacyFile()));
  URLToGatherIDMap reread(Folder());
  EXPECT_EQ(reread.FindSiteID("http://a.test/nine"), 9u);
  EXPECT_EQ(reread.GetOrCreateSiteID("http://a.test/ten"), 10u);
}

TEST_F(URLToGatherIDMapTest, ABadLegacyFileGivesAnEmptyTableButKeepsTheLargestIDSeen) {
  const struct {
    const char* what;
    std::string data;
    std::uint32_t nextID;
  } cases[] = {
      {"a record longer than 1024", LegacyRecords({{2, "http://a.test/x"}}) + LegacyRecords({{5, "u"}}, 1016), 3},
      {"a record shorter than its header", LegacyRecords({{2, "http://a.test/x"}}) + std::string("\x04\0\0\0", 4), 3},
      {"a repeated URL", LegacyRecords({{4, "http://a.test/x"}, {7, "http://a.test/x"}}), 8},
      {"a record cut short", LegacyRecords({{6, "http://a.test/x"}}).substr(0, 12), 1},
  };
  for (const auto& c : cases) {
    WriteTestFile(LegacyFile(), c.data);
    std::filesystem::remove(MapFile());
    URLToGatherIDMap map(Folder());
    EXPECT_TRUE(map.CopyEntries().empty()) << c.what;
    EXPECT_EQ(map.NextID(), c.nextID) << c.what;
    EXPECT_FALSE(std::filesystem::exists(LegacyFile())) << c.what;
  }
}

TEST_F(URLToGatherIDMapTest, AFileThatCannotBeWrittenKeepsTheChangeInMemory) {
  const std::string folder = directory_.Join("missing");
  URLToGatherIDMap map{FileLocation(UTF8Ref(folder))};
  EXPECT_EQ(map.GetOrCreateSiteID("http://a.test/x"), 0u);
  EXPECT_EQ(map.FindSiteID("http://a.test/x"), 1u);
  EXPECT_EQ(map.RemoveURL("http://a.test/x"), 0u);
  EXPECT_EQ(map.FindSiteID("http://a.test/x"), 0u);
  EXPECT_FALSE(map.Save());
}
