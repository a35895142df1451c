#include "Shared/Portable/FileLists/LeafList.h"

#include "FileListRecorder.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/FileLists/FileListMaker.h"
#include "Shared/Portable/FileLists/LeafListFinder.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

std::string List(std::string_view versions) {
  return Document({"Content-Type: multipart/x-directory2; boundary=\"L\"", "Source-versions: " + std::string(versions),
                   "", "--L", "", "Name: a", "Type: FILE", "URL: http://h/a",
                   "Modified: Sat, 29 Feb 2020 01:02:03 +0000", "", "--L--"}) +
         "trailer for " + std::string(versions);
}

std::vector<std::string> Versions(const LeafList& leaves) {
  std::vector<std::string> versions;
  for (const LeafList::Node& node : leaves.Nodes()) versions.emplace_back(node.versions.ToText().View());
  return versions;
}

class LeafListTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
};

TEST_F(LeafListTest, AddKeepsOnlyUncoveredDocuments) {
  LeafList leaves;
  EXPECT_TRUE(leaves.Add("a", {3, 1}));
  EXPECT_FALSE(leaves.Add("b", {2, 1}));
  // A document with the same versions takes the place of the one there.
  EXPECT_TRUE(leaves.Add("again", {3, 1}));
  EXPECT_EQ(leaves.Nodes().size(), 1u);
  EXPECT_EQ(leaves.Nodes()[0].text, "again");
  EXPECT_TRUE(leaves.Add("c", {1, 5}));
  EXPECT_EQ(Versions(leaves), (std::vector<std::string>{"3,1", "1,5"}));
  EXPECT_EQ(leaves.Union(), ManyVersion({3, 5}));

  // A newer document covering both replaces them.
  EXPECT_TRUE(leaves.Add("d", {3, 5}));
  EXPECT_EQ(Versions(leaves), (std::vector<std::string>{"3,5"}));
  EXPECT_EQ(leaves.Nodes()[0].text, "d");
  // An older one that adds a counter of its own stays beside it.
  EXPECT_TRUE(leaves.Add("e", {0, 0, 1}));
  EXPECT_EQ(Versions(leaves), (std::vector<std::string>{"3,5", "0,0,1"}));
  EXPECT_EQ(leaves.Union(), ManyVersion({3, 5, 1}));
}

TEST_F(LeafListTest, WrittenDocumentsAreFoundAgain) {
  LeafList single;
  const std::string one = List("2");
  EXPECT_TRUE(FindLeafListsInText(single, ConstData(one)));
  const std::string older = List("1");
  EXPECT_FALSE(FindLeafListsInText(single, ConstData(older)));
  std::string written;
  StringReceiver sink(written);
  single.Write(sink, UTF8Ref("utf-8"));
  EXPECT_EQ(written, one);

  LeafList leaves;
  for (const char* versions : {"3,1", "1,5", "2,1"}) {
    const std::string text = List(versions);
    FindLeafListsInText(leaves, ConstData(text));
  }
  EXPECT_EQ(Versions(leaves), (std::vector<std::string>{"3,1", "1,5"}));
  leaves.Write(sink, UTF8Ref("utf-8"));
  EXPECT_NE(written.find("Source-Versions: 3,5\r\n"), std::string::npos);
  EXPECT_NE(written.find("Character-Set: utf-8\r\n"), std::string::npos);

  LeafList again;
  EXPECT_TRUE(FindLeafListsInText(again, ConstData(written)));
  ASSERT_EQ(again.Nodes().size(), 2u);
  EXPECT_EQ(again.Nodes()[0].text, leaves.Nodes()[0].text);
  EXPECT_EQ(again.Nodes()[1].text, leaves.Nodes()[1].text);
  EXPECT_EQ(again.Union(), ManyVersion({3, 5}));
}

TEST_F(LeafListTest, Refusals) {
  LeafList leaves;
  const std::string text = Document({"Content-Type: multipart/mixed; boundary=M", "", "--M"}) + List("1") +
                           Document({"", "--M", "Content-Type: text/plain", "", "no list", "--M--"});
  EXPECT_THROW(FindLeafListsInText(leaves, ConstData(text)), NotAFileList);
  EXPECT_EQ(Versions(leaves), (std::vector<std::string>{"1"}));

  TemporaryDirectory directory;
  std::ofstream(directory.Join("big"), std::ios::binary) << List("4");
  EXPECT_THROW(FindLeafLists(leaves, directory.Location("big"), 100), RequiredValueWouldOverflow);
  EXPECT_TRUE(FindLeafLists(leaves, directory.Location("big")));
  EXPECT_EQ(GetSourceVersions(ConstData(List("7,0,2"))), ManyVersion({7, 0, 2}));
}

}  // namespace
