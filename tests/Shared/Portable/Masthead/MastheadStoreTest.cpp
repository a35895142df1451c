#include "Shared/Portable/Masthead/MastheadStore.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

Masthead ForURL(const char* url, const char* name) {
  Masthead masthead;
  masthead.Headers().gatherURL.Assign(ConstData(std::string_view(url)));
  masthead.Headers().siteName.Assign(ConstData(std::string_view(name)));
  return masthead;
}

TEST(MastheadStoreTest, KeepsOneMastheadPerGatherURL) {
  MastheadStore store;
  store.Add(ForURL("http://a.test/x", "first"));
  store.Add(ForURL("HTTP://A.test/x", "second"));
  store.Add(ForURL("http://b.test/x", "other"));
  EXPECT_EQ(store.Get(UTF8Ref("http://a.test/x")).Headers().siteName.ToString(), "second");
  EXPECT_TRUE(store.Contains(UTF8Ref("http://b.test/X")));

  store.Remove(UTF8Ref("http://a.test/x"));
  EXPECT_FALSE(store.Contains(UTF8Ref("http://a.test/x")));
  try {
    store.Get(UTF8Ref("http://a.test/x"));
    ADD_FAILURE() << "no exception";
  } catch (const MastheadDoesNotExistException& e) {
    EXPECT_STREQ(e.what(), "A masthead was requested which does not exist.");
  }
}

class MastheadStoreFileTest : public MastheadTest::Fixture {};

TEST_F(MastheadStoreFileTest, AddsVerifiedMastheadFilesOnly) {
  const std::string path = directory_.Join("masthead.afxm");
  const std::string text = MastheadTest::SignBySite(
      MastheadTest::MastheadEntity(MastheadTest::SiteHeaders, {"Content-Type: text/plain\n\nName"}));
  std::ofstream(path, std::ios::binary) << text;
  MastheadStore store;
  const Masthead added = store.AddFromFile(FileLocation(UTF8Ref(path)), 7);
  EXPECT_EQ(added.DisplayName(), "Name");
  EXPECT_TRUE(store.Contains(UTF8Ref("http://site.test:52311/cgi-bin/site.pl")));

  std::ofstream(path, std::ios::binary) << MastheadTest::MastheadEntity(MastheadTest::SiteHeaders, {});
  EXPECT_THROW(store.AddFromFile(FileLocation(UTF8Ref(path)), 7), NoAuthorizedSignature);
  EXPECT_EQ(store.Get(UTF8Ref("http://site.test:52311/cgi-bin/site.pl")).DisplayName(), "Name");
}

TEST_F(MastheadStoreFileTest, ComparesFileContents) {
  const auto write = [this](const char* name, const std::string& bytes) {
    std::ofstream(directory_.Join(name), std::ios::binary) << bytes;
    return FileLocation(UTF8Ref(directory_.Join(name)));
  };
  const std::string big(5000, 'a');
  const FileLocation missing(UTF8Ref(directory_.Join("missing")));
  const FileLocation alsoMissing(UTF8Ref(directory_.Join("also-missing")));
  const FileLocation empty = write("empty", "");
  const FileLocation emptyToo = write("empty2", "");
  const FileLocation one = write("one", big);
  const FileLocation same = write("same", big);
  const FileLocation lastDiffers = write("last", big.substr(0, 4999) + "b");
  EXPECT_TRUE(FilesHaveSameContents(missing, alsoMissing));
  EXPECT_FALSE(FilesHaveSameContents(empty, missing));
  EXPECT_TRUE(FilesHaveSameContents(empty, emptyToo));
  EXPECT_TRUE(FilesHaveSameContents(one, same));
  EXPECT_FALSE(FilesHaveSameContents(one, lastDiffers));
  EXPECT_FALSE(FilesHaveSameContents(one, empty));
}

}  // namespace
