#include "Shared/Portable/FileLists/FileListMaker.h"

#include "FileListRecorder.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Portable/Zendrel/OpenSSL/AgentTransform.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FileListMakerTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  static FileListRecorder Parse(std::string_view text) {
    FileListRecorder recorder;
    FileListMaker maker(recorder);
    ParseMessage(maker, text);
    return recorder;
  }
};

const std::string SHA1Hex = "00112233445566778899aabbccddeeff00112233";
const std::string Modified = "Modified: Sat, 29 Feb 2020 01:02:03 +0000";

// One entry part: the part's own (empty) header section, then the entry's
// fields as the part's body.
std::string Part(std::initializer_list<std::string_view> fields) {
  std::string part = "--BB\r\n\r\n";
  for (std::string_view field : fields) part += std::string(field) + "\r\n";
  return part + "\r\n";
}

std::string List(const std::string& parts) {
  return Document({"MIME-Version: 1.0", "Content-Type: multipart/x-directory2; boundary=\"BB\"", "Version: 7",
                   "Source-versions: 1,2", "ActionSiteEpoch: Sat, 29 Feb 2020 01:02:03 +0000",
                   "X-Relevant-When: =?utf-8?Q?W=C3=B6rld?=", "SiteDisplayName: My Site",
                   "FullSiteURL: http://site/full", "FullSiteURLSize: 99", "Unique-ID: 12",
                   "SiteDiffBaseURL: http://site/diff/", "SiteDiffList: 01", "Unknown: x", ""}) +
         parts + "--BB--\r\n";
}

// Each layer of signing needs a boundary of its own.
std::string Signed(const std::string& content, const std::string& boundary = "SS") {
  const std::string delimiter = "--" + boundary;
  return Document({"MIME-Version: 1.0",
                   "Content-Type: multipart/signed; protocol=\"application/pkcs7-signature\"; micalg=sha1; "
                   "boundary=\"" + boundary + "\"",
                   "", delimiter}) +
         content +
         Document({delimiter, "Content-Type: application/pkcs7-signature", "", "bm90IGEgc2lnbmF0dXJl",
                   delimiter + "--"});
}

std::string SignedLayers(const std::string& content, int layers) {
  std::string text = content;
  for (int i = 0; i < layers; ++i) text = Signed(text, "S" + std::to_string(i));
  return text;
}

const std::string TwoEntries =
    Part({"Name: a.txt", "Type: FILE", "Size: 10", "SHA1: " + SHA1Hex, "URL: http://site/a b.txt", Modified,
          "Creation-versions: 1"}) +
    Part({"Name: dir/b.txt", "UTF8Name: dir/b\xC3\xA9.txt", "Type: NONCLIENTFILEPATH", "UTF8URL: http://site/b",
          Modified, "HashInfo: sha256, " + std::string(64, 'A'), "Creation-versions: 1",
          "Modification-versions: 2,1", "HAURLNAME: ha"});

TEST_F(FileListMakerTest, ReadsAListPlainAndSigned) {
  for (const std::string& text : {List(TwoEntries), Signed(List(TwoEntries)), SignedLayers(List(TwoEntries), 3)}) {
    const FileListRecorder r = Parse(text);
    ASSERT_EQ(r.headers.size(), 1u);
    EXPECT_EQ(r.ends, 1);
    const FileListHeaderSet& h = r.headers[0];
    EXPECT_EQ(h.version, 7u);
    EXPECT_EQ(h.sourceVersion, ManyVersion({1, 2}));
    EXPECT_EQ(h.actionSiteEpochText.View(), "Sat, 29 Feb 2020 01:02:03 +0000");
    EXPECT_FALSE(h.actionSiteEpoch.has_value());
    EXPECT_EQ(h.relevance.View(), "W\xC3\xB6rld");
    EXPECT_EQ(h.displayName.View(), "My Site");
    EXPECT_EQ(h.fullSiteURL.View(), "http://site/full");
    EXPECT_EQ(h.fullSiteURLSize, 99u);
    EXPECT_EQ(h.uniqueID, 12u);
    EXPECT_EQ(h.siteDiffBaseURL.View(), "http://site/diff/");
    EXPECT_EQ(h.siteDiffList.View(), "01");

    ASSERT_EQ(r.entries.size(), 2u);
    const FileListEntry& a = r.entries[0];
    EXPECT_EQ(a.name.View(), "a.txt");
    EXPECT_EQ(a.type.View(), "FILE");
    EXPECT_EQ(a.size, 10u);
    ASSERT_EQ(a.digests.size(), 1u);
    EXPECT_EQ(a.digests[0].algorithm.View(), "sha1");
    EXPECT_EQ(a.digests[0].hex, SHA1Hex);
    EXPECT_EQ(a.url.View(), "http://site/a%20b.txt");
    EXPECT_EQ(a.modificationTime,
              ParseDateTime(UTF8Ref("Sat, 29 Feb 2020 01:02:03 +0000")).MicrosecondsSinceEpoch());
    EXPECT_EQ(a.creationVersion, ManyVersion({1}));
    EXPECT_EQ(a.modificationVersion, ManyVersion({1}));
    EXPECT_FALSE(a.agentTransform.has_value());

    const FileListEntry& b = r.entries[1];
    EXPECT_EQ(b.name.View(), "dir/");
    EXPECT_EQ(b.fileName.Text().View(), "b\xC3\xA9.txt");
    EXPECT_EQ(b.url.View(), "http://site/b");
    ASSERT_EQ(b.digests.size(), 1u);
    EXPECT_EQ(b.digests[0].algorithm.View(), "sha256");
    EXPECT_EQ(b.digests[0].hex, std::string(64, 'a'));
    EXPECT_EQ(b.modificationVersion, ManyVersion({2, 1}));
    EXPECT_EQ(b.haURLName.View(), "ha");
  }
}

TEST_F(FileListMakerTest, EntryRules) {
  const std::string transform = "AAIAAQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyAhIiMkJSYnKCkqKywtLi8=";
  struct Case {
    const char* what;
    std::string part;
    std::size_t entries;
  };
  const Case cases[] = {
      {"utf8name without name", Part({"UTF8Name: a", "Type: FILE", "URL: http://h/a", Modified}), 0},
      {"no type", Part({"Name: a", "URL: http://h/a", Modified}), 0},
      {"no modified", Part({"Name: a", "Type: FILE", "URL: http://h/a"}), 0},
      {"no URL", Part({"Name: a", "Type: FILE", Modified}), 0},
      {"fields as the part's own headers",
       "--BB\r\nName: a\r\nType: FILE\r\nURL: http://h/a\r\n" + Modified + "\r\n\r\n", 0},
      {"part with a content type",
       "--BB\r\nContent-Type: text/plain\r\n\r\nName: a\r\nType: FILE\r\nURL: http://h/a\r\n" + Modified + "\r\n", 0},
      {"complete", Part({"Name: a", "Type: FILE", "URL: http://h/a", Modified}), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(List(c.part)).entries.size(), c.entries) << c.what;

  // A sha1 digest from HashInfo wins over the SHA1 field, in either order.
  for (const auto& fields : {std::pair<std::string, std::string>{"SHA1: " + SHA1Hex, "HashInfo: sha1," + std::string(40, 'f')},
                             {"HashInfo: sha1," + std::string(40, 'f'), "SHA1: " + SHA1Hex}}) {
    const FileListRecorder r =
        Parse(List(Part({"Name: a", "Type: FILE", "URL: http://h/a", Modified, fields.first, fields.second})));
    ASSERT_EQ(r.entries.size(), 1u);
    ASSERT_EQ(r.entries[0].digests.size(), 1u);
    EXPECT_EQ(r.entries[0].digests[0].hex, std::string(40, 'f'));
  }

  // An empty SHA1 field gives no digest.
  FileListRecorder empty = Parse(List(Part({"Name: a", "Type: FILE", "URL: http://h/a", Modified, "SHA1: "})));
  ASSERT_EQ(empty.entries.size(), 1u);
  EXPECT_TRUE(empty.entries[0].digests.empty());

  // An unknown algorithm is dropped; the entry keeps its other digests.
  FileListRecorder r = Parse(List(Part({"Name: a", "Type: FILE", "URL: http://h/a", Modified,
                                        "HashInfo: whirlpool,abcd", "HashInfo: sha512," + std::string(128, '0')})));
  ASSERT_EQ(r.entries.size(), 1u);
  ASSERT_EQ(r.entries[0].digests.size(), 1u);
  EXPECT_EQ(r.entries[0].digests[0].algorithm.View(), "sha512");

  // The agent fields count only with a transform; encrypted data only without.
  r = Parse(List(Part({"Name: a", "Type: FILE", "URL: http://h/a", Modified, "Encrypted-Data: AQID",
                       "Agent-Size: 5", "Agent-SHA1: " + SHA1Hex}) +
                 Part({"Name: b", "Type: FILE", "URL: http://h/b", Modified, "Encrypted-Data: AQID",
                       "Agent-Transform: " + transform, "Agent-Size: 5", "Agent-SHA1: " + SHA1Hex})));
  ASSERT_EQ(r.entries.size(), 2u);
  EXPECT_EQ(r.entries[0].encryptedData, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(r.entries[0].agentTransform.has_value());
  EXPECT_TRUE(r.entries[1].encryptedData.empty());
  ASSERT_TRUE(r.entries[1].agentTransform.has_value());
  const FileListAgentTransform& agent = *r.entries[1].agentTransform;
  EXPECT_EQ(agent.size, 5u);
  ASSERT_EQ(agent.digests.size(), 1u);
  EXPECT_EQ(agent.digests[0].hex, SHA1Hex);
  const AgentTransform parsed = ParseAgentTransform(ConstData(agent.serialisedForm.data(), agent.serialisedForm.size()));
  EXPECT_EQ(parsed.kind, AgentTransform::AES256CBC);
  EXPECT_EQ(parsed.key.front(), 0);
  EXPECT_EQ(parsed.key.back(), 31);
  EXPECT_EQ(parsed.iv.back(), 47);
}

TEST_F(FileListMakerTest, LongValuesAreCut) {
  const std::string longName(300, 'n');
  const FileListRecorder r = Parse(List(Part({"Name: " + longName, "Type: FILE", "URL: http://h/a", Modified}) +
                                        Part({"Name: b", "Type: FILE" + std::string(40, 'x'), "URL: http://h/b", Modified})));
  ASSERT_EQ(r.entries.size(), 2u);
  EXPECT_EQ(r.entries[0].name.View(), std::string(256, 'n'));
  EXPECT_EQ(r.entries[1].type.View(), "FILE" + std::string(28, 'x'));
}

TEST_F(FileListMakerTest, UnlabelledHeaderTextIsISO88591) {
  const FileListRecorder r = Parse(Document({"Content-Type: multipart/x-directory2; boundary=\"BB\"",
                                             "X-Relevant-When: caf\xe9 \x80", "SiteDisplayName: =?utf-8?Q?=C3=A9?= \xe9",
                                             "", "--BB--"}));
  ASSERT_EQ(r.headers.size(), 1u);
  EXPECT_EQ(r.headers[0].relevance.View(), "caf\xc3\xa9 \xc2\x80");
  EXPECT_EQ(r.headers[0].displayName.View(), "\xc3\xa9 \xc3\xa9");
}

TEST_F(FileListMakerTest, Refusals) {
  const std::string entry = Part({"Name: a", "Type: FILE", "URL: http://h/a", Modified});
  EXPECT_THROW(Parse(Document({"Content-Type: text/plain", "", "hello"})), NotAFileList);
  EXPECT_THROW(Parse(Document({"Subject: no type", "", "hello"})), NotAFileList);
  EXPECT_THROW(Parse(Signed(Document({"Content-Type: text/plain", "", "hello"}))), NotAFileList);
  EXPECT_THROW(Parse(Document({"Content-Type: multipart/mixed; boundary=BB", ""}) + entry), NotAFileList);
  EXPECT_THROW(Parse(SignedLayers(List(entry), 4)), NotAFileList);

  for (const char* hashInfo : {"HashInfo: sha1", "HashInfo: sha1,ab,cd", "HashInfo: "})
    EXPECT_THROW(Parse(List(Part({"Name: a", "Type: FILE", "URL: http://h/a", Modified, hashInfo}))), BadHashInfo)
        << hashInfo;
  EXPECT_THROW(Parse(List(Part({"Name: a", "Type: FILE", "URL: http://h/a", Modified, "Agent-Transform: AAM="}))),
               InvalidSTDFileTransform);
  EXPECT_ANY_THROW(Parse(List(Part({"Name: a", "Type: FILE", "URL: http://h/a", "Modified: 29 Feb 2020 01:02"}))));
}

TEST_F(FileListMakerTest, EntriesBeforeAFailureStayDelivered) {
  FileListRecorder recorder;
  FileListMaker maker(recorder);
  const std::string text = List(Part({"Name: a", "Type: FILE", "URL: http://h/a", Modified}) +
                                Part({"Name: b", "Type: FILE", "URL: http://h/b", Modified, "HashInfo: x"}));
  EXPECT_THROW(ParseMessage(maker, text), BadHashInfo);
  EXPECT_EQ(recorder.entries.size(), 1u);
  EXPECT_EQ(recorder.ends, 0);
}

}  // namespace
