#include "Shared/Portable/FileLists/ReadFileList.h"

#include "FileListRecorder.h"
#include "Shared/Portable/Archives/CompressFile.h"
#include "Shared/Portable/FileLists/FileListMaker.h"
#include "Shared/Portable/FileLists/STDFileList.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7SignaturePolicy.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "Shared/Portable/FileLists/FileListEntries.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/MIME/FileListWriter.h"
#include "Shared/Portable/MIME/MessageWriter.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/AgentTransform.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/SigningTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

const char* const Modified = "Modified: Sat, 29 Feb 2020 01:02:03 +0000";

// A list under the boundary with the source versions and one entry per name,
// each modified at the list's own versions.
std::string ListDocument(const std::string& boundary, std::string_view versions,
                         std::initializer_list<std::string_view> names, std::string_view extraHeader = "X: y") {
  std::string text = Document({"Content-Type: multipart/x-directory2; boundary=\"" + boundary + "\"",
                               "Source-versions: " + std::string(versions), extraHeader, ""});
  for (std::string_view name : names)
    text += Document({"--" + boundary, "", "Name: " + std::string(name), "Type: FILE",
                      "URL: http://h/" + std::string(name), Modified,
                      "Creation-versions: " + std::string(versions), ""});
  return text + "--" + boundary + "--";
}

std::string Collection(const std::string& boundary, std::initializer_list<std::string> parts) {
  std::string text = Document({"Content-Type: multipart/mixed; boundary=\"" + boundary + "\"", ""});
  for (const std::string& part : parts) text += "--" + boundary + "\r\n" + part + "\r\n";
  return text + "--" + boundary + "--\r\n";
}

class ReadFileListTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  FileLocation Write(const std::string& name, const std::string& text) {
    std::ofstream(directory_.Join(name), std::ios::binary) << text;
    return directory_.Location(name);
  }

  TemporaryDirectory directory_;
};

TEST_F(ReadFileListTest, CollectionsAreMergedAndFramingIsRemoved) {
  const std::string text = Collection(
      "M1", {ListDocument("L1", "2", {"b", "a"}), Collection("M2", {ListDocument("L2", "1,1", {"C", "a"})})});
  const FileLocation plain = Write("list", text);
  const FileLocation framed = directory_.Location("list.sc");
  CompressFile(plain, framed);

  for (const FileLocation& location : {plain, framed}) {
    FileListRecorder r;
    ReadUnsignedFileList(location, r);
    ASSERT_EQ(r.headers.size(), 1u);
    EXPECT_EQ(r.ends, 1);
    EXPECT_EQ(r.headers[0].sourceVersion, ManyVersion({2, 1}));
    EXPECT_EQ(r.FileNames(), (std::vector<std::string>{"a", "b", "C"}));
  }
}

TEST_F(ReadFileListTest, SingleListSortedAndSignedListReadWithoutPolicy) {
  const std::string list = ListDocument("L1", "2", {"z", "Y", "x"}, "Version: 4");
  const std::string signedList = Document({"Content-Type: multipart/signed; boundary=\"S\"", "", "--S"}) + list +
                                 Document({"", "--S", "Content-Type: application/pkcs7-signature", "", "AAAA", "--S--"});
  for (const std::string& text : {list, signedList}) {
    FileListRecorder r;
    ReadUnsignedFileList(Write("list", text), r);
    ASSERT_EQ(r.headers.size(), 1u);
    EXPECT_EQ(r.headers[0].version, 4u);
    EXPECT_EQ(r.FileNames(), (std::vector<std::string>{"x", "Y", "z"}));
  }
}

TEST_F(ReadFileListTest, FailuresDeliverNothing) {
  struct AnyPolicy : PKCS7SignaturePolicy {
    void CheckSignature(const SignerChain&) override {}
  };
  AnyPolicy policy;
  FileListRecorder r;
  EXPECT_THROW(ReadSignedFileList(Write("plain", ListDocument("L", "1", {"a"})), r, policy), NoVerifiedSignature);

  const std::string notAList = Document({"Content-Type: text/plain", "", "hello"});
  EXPECT_THROW(ReadUnsignedFileList(Write("mixed", Collection("M", {ListDocument("L", "1", {"a"}), notAList})), r),
               NotAFileList);

  std::string nested = ListDocument("L", "1", {"a"});
  for (int i = 0; i < 10; ++i) nested = Collection("M" + std::to_string(i), {nested});
  FileListRecorder deep;
  ReadUnsignedFileList(Write("deep", nested), deep);
  EXPECT_EQ(deep.entries.size(), 1u);
  nested = Collection("M10", {nested});
  EXPECT_THROW(ReadUnsignedFileList(Write("deeper", nested), r), NotAFileList);

  EXPECT_TRUE(r.headers.empty());
  EXPECT_TRUE(r.entries.empty());
}

TEST_F(ReadFileListTest, UnsignedLoadMarksTheListModified) {
  STDFileList list(false);
  list.SetModified(false);
  STDFileList::LoadUnsigned(Write("list", ListDocument("L", "1", {"b", "a"}, "FullSiteURL: http://site/")), 0, list);
  EXPECT_TRUE(list.Modified());
  EXPECT_EQ(list.SiteURL().View(), "http://site/");
  ASSERT_EQ(list.EntryCount(), 2u);
  EXPECT_EQ(list.EntryAt(0).name.View(), "a");
}

// A list as the writer makes it, then signed by the test PKI's operator.
std::string WrittenList(const FileListHeaderSet& headers, const std::vector<FileListEntry>& entries) {
  std::string bytes;
  StringReceiver sink(bytes);
  LineFlattener flattener(ConstData(std::string_view("\r\n")), sink);
  MessageWriter writer(flattener);
  FileListWriter list(writer, IANANamedTextEncoding(UTF8Ref("utf-8")));
  list.ReceiveHeaders(headers);
  for (const FileListEntry& entry : entries) list.ReceiveEntry(entry);
  list.End();
  return bytes;
}

// What a read keeps apart (the epoch's text, a path entry's directory and file
// name) the writer puts together again.
TEST_F(ReadFileListTest, ListReadWrittenAndReadAgainIsTheSame) {
  const std::string text =
      Document({"Content-Type: multipart/x-directory2; boundary=\"L\"", "ActionSiteEpoch: Sat, 29 Feb 2020 01:02:03 +0000",
                "", "--L", "", "Name: dir/sub/c.txt", "Type: NONCLIENTFILEPATH", "URL: http://h/c", Modified, "",
                "--L", "", "Name: dir/a.txt", "Type: FILE", "URL: http://h/a", Modified, "", "--L--"});
  FileListRecorder first;
  ReadUnsignedFileList(Write("first", text), first);
  FileListRecorder second;
  ReadUnsignedFileList(Write("second", WrittenList(first.headers.at(0), first.entries)), second);

  ASSERT_EQ(second.headers.size(), 1u);
  EXPECT_EQ(second.headers[0].actionSiteEpochText.View(), "Sat, 29 Feb 2020 01:02:03 +0000");
  ASSERT_EQ(second.entries.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(second.entries[i].name.View(), first.entries[i].name.View());
    EXPECT_EQ(second.entries[i].fileName.Text().View(), first.entries[i].fileName.Text().View());
    EXPECT_EQ(second.entries[i].type.View(), first.entries[i].type.View());
  }
  EXPECT_EQ(second.entries[1].name.View(), "dir/sub/");
  EXPECT_EQ(second.entries[1].fileName.Text().View(), "c.txt");
}

TEST_F(ReadFileListTest, WrittenListSignedAndReadBackThroughThePolicy) {
  FileListHeaderSet headers;
  headers.version = 3;
  headers.sourceVersion = ManyVersion{2, 1};
  headers.fullSiteURL = CopiedUString<UTF8>(UTF8Ref("http://site/full"));
  headers.fullSiteURLSize = 10;
  FileListEntry plain = MakeFileListEntry(UTF8Ref("FILE"), UTF8Ref("http://site/b.txt"), UTF8Ref("b.txt"),
                                          1582938123000000, 42, {{CopiedUString<UTF8>(UTF8Ref("sha1")), std::string(40, 'a')}},
                                          {1}, {2, 1}, UTF8Ref(""));
  FileListEntry agent = MakeFileListEntry(UTF8Ref("NONCLIENTFILE"), UTF8Ref("http://site/a.bin"), UTF8Ref("a.bin"),
                                          1582938123000000, 7, {{CopiedUString<UTF8>(UTF8Ref("sha256")), std::string(64, 'b')}},
                                          {2}, {2}, UTF8Ref("ha"));
  const std::string transform = WriteAgentTransform(AgentTransform{AgentTransform::WithoutParameters, {}, {}});
  agent.agentTransform = FileListAgentTransform{std::vector<std::uint8_t>(transform.begin(), transform.end()), 9,
                                                {{CopiedUString<UTF8>(UTF8Ref("sha1")), std::string(40, 'c')}}};

  const SigningTest::Signer signer;
  const AutoX509Stack intermediates = signer.Intermediates();
  const std::string list = WrittenList(headers, {plain, agent});
  const FileLocation location = Write("signed", MakeSignedMessage(ConstData(list), signer.With(SigningTest::BothDigests),
                                                                  signer.key.get(), intermediates.Get()));

  SigningTest::ChainOnlyPolicy trusting;
  trusting.AddTrustedCertificate(signer.root.get());
  FileListRecorder r;
  ReadSignedFileList(location, r, trusting);
  ASSERT_EQ(r.headers.size(), 1u);
  EXPECT_EQ(r.headers[0].version, 3u);
  EXPECT_EQ(r.headers[0].sourceVersion, ManyVersion({2, 1}));
  EXPECT_EQ(r.headers[0].fullSiteURL.View(), "http://site/full");
  ASSERT_EQ(r.entries.size(), 2u);
  const FileListEntry& a = r.entries[0];
  EXPECT_EQ(a.fileName.Text().View(), "a.bin");
  EXPECT_EQ(a.type.View(), "NONCLIENTFILE");
  EXPECT_EQ(a.haURLName.View(), "ha");
  ASSERT_TRUE(a.agentTransform.has_value());
  EXPECT_EQ(a.agentTransform->serialisedForm, agent.agentTransform->serialisedForm);
  EXPECT_EQ(a.agentTransform->size, 9u);
  EXPECT_TRUE(DigestsEqual(a.agentTransform->digests, agent.agentTransform->digests));
  EXPECT_TRUE(DigestsEqual(a.digests, agent.digests));
  const FileListEntry& b = r.entries[1];
  EXPECT_EQ(b.url.View(), "http://site/b.txt");
  EXPECT_EQ(b.size, 42u);
  EXPECT_EQ(b.modificationTime, 1582938123000000);
  EXPECT_EQ(b.creationVersion, ManyVersion({1}));
  EXPECT_EQ(b.modificationVersion, ManyVersion({2, 1}));
  EXPECT_TRUE(DigestsEqual(b.digests, plain.digests));

  STDFileList site(true);
  FileListHeaderSet copy;
  STDFileList::LoadSigned(location, 2, site, trusting, &copy);
  EXPECT_FALSE(site.Modified());
  EXPECT_EQ(copy.version, 3u);
  ASSERT_EQ(site.EntryCount(), 1u);  // the non-client entry is not for clients
  EXPECT_EQ(site.EntryAt(0).fileName.Text().View(), "b.txt");

  SigningTest::ChainOnlyPolicy untrusting;
  FileListRecorder refused;
  EXPECT_THROW(ReadSignedFileList(location, refused, untrusting), NoAuthorizedSignature);
  EXPECT_TRUE(refused.headers.empty());
}

}  // namespace
