#include "Shared/Portable/MIME/FileListWriter.h"

#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/LocalTimeZone.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/ContentTypeReceiver.h"
#include "Shared/Portable/MIME/MessageWriter.h"
#include "Shared/Portable/MIME/MultipartSplitter.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& document) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = document.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(document.substr(start, end - start));
  lines.push_back(document.substr(start));
  return lines;
}

// Writes a file list through a MessageWriter joining lines with CR LF.
struct Document {
  explicit Document(const char* characterSet = "utf-8")
      : flattener(ConstData(std::string_view("\r\n")), sink), writer(flattener),
        list(writer, IANANamedTextEncoding(UTF8Ref(std::string_view(characterSet)))) {}

  std::vector<std::string> Write(const FileListHeaderSet& headers, const std::vector<FileListEntry>& entries) {
    list.ReceiveHeaders(headers);
    for (const FileListEntry& entry : entries) list.ReceiveEntry(entry);
    list.End();
    return Lines(bytes);
  }

  std::string Boundary() const { return std::string(list.Boundary().View()); }

  std::string bytes;
  StringReceiver sink{bytes};
  LineFlattener flattener;
  MessageWriter writer;
  FileListWriter list;
};

std::string Modified(std::int64_t microseconds) {
  return "Modified: " + std::string(FormatDateTimeMicroseconds(microseconds, GetLocalTimeZoneOffset()).View());
}

FileListEntry Entry(std::string_view name) {
  FileListEntry entry;
  entry.name = CopiedUString<UTF8>(UTF8Ref(name));
  entry.type = CopiedUString<UTF8>(UTF8Ref("file"));
  entry.size = 42;
  entry.modificationTime = 86400LL * 1000000;
  return entry;
}

// Boundaries are drawn from the cryptographic library's generator.
class FileListWriterTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
};

TEST_F(FileListWriterTest, DocumentHeaders) {
  FileListHeaderSet headers;
  headers.version = 7;
  headers.sourceVersion = ManyVersion{1, 0, 3, 0};
  headers.actionSiteEpoch = DateTime(Date(29, 2, 2020), TimeOfDay(1, 2, 3), TimeZone(0));
  headers.uniqueID = 99;
  headers.fullSiteURL = CopiedUString<UTF8>(UTF8Ref("http://site/full"));
  headers.fullSiteURLSize = 1234;
  headers.relevance = CopiedUString<UTF8>(UTF8Ref("a /* note */ b"));
  headers.siteDiffBaseURL = CopiedUString<UTF8>(UTF8Ref("http://site/diff/"));
  headers.siteDiffList = CopiedUString<UTF8>(UTF8Ref("1,2"));
  Document document;
  const std::vector<std::string> lines = document.Write(headers, {});

  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "MIME-Version: 1.0");
  EXPECT_EQ(lines[1], "Character-Set: utf-8");
  EXPECT_EQ(lines[2], "Content-Type: multipart/x-directory2; boundary = \"" + document.Boundary() + "\"");
  EXPECT_EQ(lines[3].substr(0, 6), "Date: ");
  EXPECT_EQ(lines[3].size(), 6u + 31u);
  const std::vector<std::string> rest(lines.begin() + 4, lines.end());
  const std::vector<std::string> expected = {
      "Version: 7",
      "Source-versions: 1,0,3",
      "ActionSiteEpoch: Sat, 29 Feb 2020 01:02:03 +0000",
      "Unique-ID: 99",
      "FullSiteURL: http://site/full",
      "FullSiteURLSize: 1234",
      "X-Relevant-When: a   b",
      "SiteDiffBaseURL: http://site/diff/",
      "SiteDiffList: 1,2",
      "",
      "",
      "--" + document.Boundary() + "--",
      "",
  };
  EXPECT_EQ(rest, expected);
}

TEST_F(FileListWriterTest, AbsentHeaderValuesAreNotWritten) {
  Document document;
  const std::vector<std::string> lines = document.Write(FileListHeaderSet(), {});
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[6], "--" + document.Boundary() + "--");
}

// A header set that was read keeps the epoch only as text; writing it again
// must not lose it.
TEST_F(FileListWriterTest, EpochWrittenParsedOrAsReadText) {
  struct Case {
    const char* name;
    bool parsed;
    std::string_view text;
    std::string expected;
  };
  const Case cases[] = {
      {"parsed only", true, "", "ActionSiteEpoch: Sat, 29 Feb 2020 01:02:03 +0000"},
      {"text only", false, "Mon, 02 Mar 2020 04:05:06 -0100", "ActionSiteEpoch: Mon, 02 Mar 2020 04:05:06 -0100"},
      {"parsed wins over text", true, "Mon, 02 Mar 2020 04:05:06 -0100",
       "ActionSiteEpoch: Sat, 29 Feb 2020 01:02:03 +0000"},
      {"neither", false, "", ""},
  };
  for (const Case& c : cases) {
    FileListHeaderSet headers;
    if (c.parsed) headers.actionSiteEpoch = DateTime(Date(29, 2, 2020), TimeOfDay(1, 2, 3), TimeZone(0));
    headers.actionSiteEpochText = CopiedUString<UTF8>(UTF8Ref(c.text));
    Document document;
    const std::vector<std::string> lines = document.Write(headers, {});
    ASSERT_GE(lines.size(), 5u) << c.name;
    EXPECT_EQ(lines[4], c.expected) << c.name;
  }
}

// The lines of each part: what lies between one delimiter line and the next.
std::vector<std::vector<std::string>> Parts(const std::vector<std::string>& lines, const std::string& boundary) {
  std::vector<std::vector<std::string>> parts;
  for (const std::string& line : lines) {
    if (line == "--" + boundary + "--") break;
    if (line == "--" + boundary)
      parts.emplace_back();
    else if (!parts.empty())
      parts.back().push_back(line);
  }
  for (auto& part : parts) part.pop_back();  // the break before the next delimiter belongs to it
  return parts;
}

TEST_F(FileListWriterTest, EntryFields) {
  FileListEntry full = Entry("a%b c.txt");
  full.digests = {{CopiedUString<UTF8>(UTF8Ref("sha1")), "00ab"},
                  {CopiedUString<UTF8>(UTF8Ref("sha256")), "ff01"},
                  {CopiedUString<UTF8>(UTF8Ref("")), "dead"},
                  {CopiedUString<UTF8>(UTF8Ref("sha512")), ""}};
  full.url = CopiedUString<UTF8>(UTF8Ref("http://h/a%25b%20c.txt"));
  full.haURLName = CopiedUString<UTF8>(UTF8Ref("ha"));
  full.creationVersion = ManyVersion{1, 2};
  full.modificationVersion = ManyVersion{1, 3};

  FileListEntry sameVersions = Entry("\xc3\xa9\x7f\t");
  sameVersions.creationVersion = ManyVersion{4};
  sameVersions.modificationVersion = ManyVersion{4, 0, 0};

  FileListEntry encrypted = Entry("e");
  encrypted.encryptedData = {'a', 'b', 'c', 'd'};
  encrypted.agentTransform = FileListAgentTransform{{0, 1}, 5, {}};

  FileListEntry agent = Entry("g");
  agent.agentTransform = FileListAgentTransform{
      {0, 1}, 5, {{CopiedUString<UTF8>(UTF8Ref("SHA1")), "11"}, {CopiedUString<UTF8>(UTF8Ref("sha256")), "22"}}};

  Document document;
  const auto parts = Parts(document.Write(FileListHeaderSet(), {full, sameVersions, encrypted, agent}),
                           document.Boundary());
  const std::string modified = Modified(86400LL * 1000000);
  const std::vector<std::vector<std::string>> expected = {
      {"", "Name: a%25b c.txt", "Type: file", "Size: 42", "SHA1: 00ab", "HashInfo: sha256,ff01",
       "URL: http://h/a%25b%20c.txt", "HAURLNAME: ha", modified, "Creation-versions: 1,2",
       "Modification-versions: 1,3", ""},
      {"", "Name: %c3%a9%7f%09", "Type: file", "Size: 42", modified, "Creation-versions: 4", ""},
      {"", "Name: e", "Type: file", "Size: 42", modified, "Encrypted-Data: YWJjZA==", ""},
      {"", "Name: g", "Type: file", "Size: 42", modified, "Agent-Transform: AAE=", "Agent-Size: 5",
       "Agent-SHA1: 11", "Agent-HashInfo: sha256,22", ""},
  };
  EXPECT_EQ(parts, expected);
}

// A read path entry holds its directory and its file name apart; the list
// names it whole.
TEST_F(FileListWriterTest, PathEntryWrittenUnderItsWholeName) {
  FileListEntry split = Entry("dir/sub/");
  split.type = CopiedUString<UTF8>(UTF8Ref("NONCLIENTFILEPATH"));
  split.fileName = FileName(UTF8Ref("file.txt"));
  FileListEntry file = Entry("dir/sub/file.txt");
  file.type = CopiedUString<UTF8>(UTF8Ref("FILE"));
  file.fileName = FileName(UTF8Ref("file.txt"));

  Document document;
  const auto parts = Parts(document.Write(FileListHeaderSet(), {split, file}), document.Boundary());
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0][1], "Name: dir/sub/file.txt");
  EXPECT_EQ(parts[0][2], "Type: NONCLIENTFILEPATH");
  EXPECT_EQ(parts[1][1], "Name: dir/sub/file.txt");
}

TEST_F(FileListWriterTest, EntriesAreConvertedIntoTheCharacterSet) {
  FileListEntry latin = Entry("caf\xc3\xa9");
  latin.url = CopiedUString<UTF8>(UTF8Ref("http://h/caf\xc3\xa9%C3%A9%2"));
  FileListEntry unrepresentable = Entry("\xe6\x97\xa5");
  FileListEntry badURL = Entry("fine");
  badURL.url = CopiedUString<UTF8>(UTF8Ref("http://h/\xe6\x97\xa5"));

  Document document("iso-8859-1");
  const auto parts = Parts(document.Write(FileListHeaderSet(), {latin, unrepresentable, badURL}),
                           document.Boundary());
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0][1], "Name: caf%e9");
  EXPECT_EQ(parts[0][4], "URL: http://h/caf\xe9%C3%A9%2");
  // An entry that cannot be converted keeps its part, without fields.
  EXPECT_EQ(parts[1], (std::vector<std::string>{"", ""}));
  EXPECT_EQ(parts[2], (std::vector<std::string>{"", ""}));
}

TEST_F(FileListWriterTest, DocumentParsesBackPartByPart) {
  Document document;
  const auto lines = document.Write(FileListHeaderSet(), {Entry("one"), Entry("two")});

  // The boundary as a reader finds it in the Content-Type field.
  ContentTypeReceiver contentType;
  StructuredFieldMaker tokens(contentType);
  const std::string value = lines[2].substr(std::string_view("Content-Type: ").size());
  DataReceiver::ReceiveAll(tokens, ConstData(value));
  EXPECT_EQ(contentType.MediaSubtype(), MediaTypes::MultipartDirectory2);
  EXPECT_EQ(contentType.Boundary().View(), document.Boundary());

  const std::size_t start = document.bytes.find("\r\n\r\n") + 4;
  class Counter : public LineReceiver {
  public:
    void Start(std::uint64_t) override { ++parts; }
    void ReceiveText(ConstData) override {}
    void EndLine(LineBreakOffsets) override {}
    void End(std::uint64_t) override {}
    int parts = 0;
  } counter;
  MultipartSplitter splitter(counter, contentType.Boundary());
  LineMaker lineMaker(splitter);
  DataReceiver::ReceiveAll(lineMaker, ConstData(std::string_view(document.bytes).substr(start)));
  EXPECT_EQ(counter.parts, 2);
}

}  // namespace
