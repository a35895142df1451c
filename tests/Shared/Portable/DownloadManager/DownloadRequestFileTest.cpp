#include "Shared/Portable/DownloadManager/DownloadRequestFile.h"

#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Codecs/HexDecoder.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

const std::string SHA256Hex = std::string(60, 'c') + "0A1b";

class DownloadRequestFileTest : public ::testing::Test {
protected:
  DownloadRequestFile Parse(const std::string& text) {
    {
      std::ofstream out(directory_.Join("dl_7"), std::ios::binary | std::ios::trunc);
      out << text;
    }
    return ParseDownloadRequestFile(directory_.Location("dl_7"));
  }

  TemporaryDirectory directory_;
};

TEST_F(DownloadRequestFileTest, ReadsTheDownloadsNumberedFromOne) {
  const DownloadRequestFile removal = Parse("-\r\n7");
  EXPECT_FALSE(removal.isAddRequest);
  EXPECT_EQ(removal.actionID, 7u);
  EXPECT_TRUE(removal.targets.empty());

  const DownloadRequestFile one = Parse("+\n7\nhttp://h/a\nsha1:null\n\n");
  EXPECT_TRUE(one.isAddRequest);
  ASSERT_EQ(one.targets.size(), 1u);
  EXPECT_EQ(one.targets[0], MakeIndexedDownloadTarget(7, 1, "http://h/a"));

  // Breaks of any kind; a size line is optional and may say "null".
  const DownloadRequestFile two =
      Parse("+\r7\r\nhttp://h/one\nsize:10\r\nsha-256:" + SHA256Hex + "\nhttp://h/two\nsize:null\nsha1:null\r\n");
  ASSERT_EQ(two.targets.size(), 2u);
  EXPECT_EQ(two.targets[0],
            MakeIndexedDownloadTarget(7, 1, "http://h/one", DownloadHashItem{"sha256", std::string(60, 'c') + "0a1b"}, 10));
  EXPECT_EQ(two.targets[1], MakeIndexedDownloadTarget(7, 2, "http://h/two"));
}

TEST_F(DownloadRequestFileTest, RefusesMalformedFiles) {
  const std::string url = "+\n7\nhttp://h/a\n";
  const struct {
    std::string text;
    const char* fault;
  } cases[] = {
      {"", "too short"},
      {"+", "too short"},
      {"*\n7\n", "first line"},
      {" +\n7\n", "first line"},
      {url, "no hash line"},
      {url + "size:3\n", "no hash line after the size"},
      {url + "sha1\n", "no colon"},
      {url + "crc32:00\n", "unknown algorithm"},
      {url + "size:x\ncrc32:00\n", "unknown algorithm, found before the size is read"},
      {url + "sha1:null\nhttp://h/b\n", "second target without a hash"},
  };
  for (const auto& c : cases) EXPECT_THROW(Parse(c.text), InvalidDownloadRequestFile) << c.fault;
  EXPECT_THROW(Parse("+\nseven\n"), NotANumeral);
  EXPECT_THROW(Parse("+\n4294967296\n"), NumeralTooLarge);
  EXPECT_THROW(Parse(url + "size:\nsha1:null\n"), NotANumeral);
  EXPECT_THROW(Parse(url + "sha1:xy\n"), InvalidHexDigit);
}

TEST_F(DownloadRequestFileTest, WrittenFilesReadBack) {
  const std::vector<DownloadRequestTarget> targets = {
      DownloadRequestTarget(9, 1, {{"sha256", SHA256Hex}, {"sha1", std::string(40, 'a')}}, 5, "http://h/one"),
      MakeIndexedDownloadTarget(9, 2, "http://h/two")};
  const std::string text = MakeDownloadRequestFile(7, targets);
  EXPECT_EQ(text, "+\r\n7\r\nhttp://h/one\r\nsha256:" + SHA256Hex + "\r\nhttp://h/two\r\nsha1:null\r\n");
  const DownloadRequestFile read = Parse(text);
  EXPECT_EQ(read.actionID, 7u);
  ASSERT_EQ(read.targets.size(), 2u);
  EXPECT_EQ(read.targets[0].url, "http://h/one");
  ASSERT_EQ(read.targets[0].hashes.size(), 1u);
  EXPECT_EQ(read.targets[0].hashes[0].algorithm, "sha256");
  EXPECT_FALSE(read.targets[0].size);
  EXPECT_TRUE(read.targets[1].hashes.empty());

  const std::vector<DownloadRequestTarget> refused[] = {
      {MakeIndexedDownloadTarget(9, 2, "http://h/two")},
      {MakeIndexedDownloadTarget(9, 1, "http://h/one"), MakeIndexedDownloadTarget(9, 1, "http://h/two")},
      {MakeURLRequestTarget(9)},
  };
  for (const auto& list : refused) EXPECT_THROW(MakeDownloadRequestFile(7, list), InvalidDownloadRequestFile);
}

}  // namespace
