#include "Shared/Portable/FileLists/ReadFileList.h"

#include "FileListRecorder.h"
#include "Shared/Portable/Archives/CompressFile.h"
#include "Shared/Portable/FileLists/FileListMaker.h"
#include "Shared/Portable/FileLists/STDFileList.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7SignaturePolicy.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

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

}  // namespace
