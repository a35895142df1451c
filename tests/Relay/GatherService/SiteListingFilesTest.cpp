#include "Relay/GatherService/SiteListingFiles.h"

#include "Relay/GatherService/MirrorDirectories.h"
#include "Shared/Store/Export/PublishSiteVersion.h"
#include "Shared/Portable/Archives/CompressFile.h"
#include "Shared/Portable/Archives/ExtractArchive.h"
#include "Shared/Portable/Charsets/TextFiles.h"
#include "Shared/Portable/FileLists/STDFileList.h"
#include "Shared/Portable/Files/FileLoop.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/MIME/FileListWriter.h"
#include "Shared/Portable/MIME/MessageWriter.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

class SiteListingFilesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void SetUp() override {
    cache_ = Folder("cache");
    scratch_ = Folder("scratch");
    source_ = Folder("source");
  }

  FileLocation Folder(const std::string& name) {
    const FileLocation folder(UTF8Ref(directory_.Join(name)));
    folder.CreateDirectories();
    return folder;
  }
  static std::string Digest(const std::string& bytes) {
    return HashData(ConstData(bytes), DigestByName(UTF8Ref("sha256"))).ToHexStdString();
  }
  // A list of the files, each cached by its content.
  STDFileList List(const std::map<std::string, std::string>& files) {
    STDFileList list(false);
    for (const auto& [name, bytes] : files) {
      const FileLocation file(source_, UTF8Ref(name));
      WriteFileBytes(bytes, file);
      FileListEntry entry;
      entry.name = CopiedUString<UTF8>(UTF8Ref(name));
      entry.fileName = FileName(UTF8Ref(name));
      entry.type = CopiedUString<UTF8>(UTF8Ref("FILE"));
      entry.url = CopiedUString<UTF8>(UTF8Ref("http://site.test/" + name));
      entry.size = bytes.size();
      entry.digests = {FileListDigest{CopiedUString<UTF8>(UTF8Ref("sha256")), Digest(bytes)}};
      entry.haURLName = CopiedUString<UTF8>(UTF8Ref(Digest(bytes) + ".sha256"));
      entry.modificationTime = 1'600'000'000'000'000;
      list.ReceiveEntry(entry);
    }
    CopySiteFilesToGatherCache(cache_, source_);
    source_.DeleteTree();
    source_.CreateDirectory();
    return list;
  }
  // The list written as an unsigned directory list file.
  static void WriteList(const STDFileList& list, const FileLocation& file, const FileListHeaderSet& headers = {}) {
    WriteFileBytes(ListText(list, headers), file);
  }
  static std::string ListText(const STDFileList& list, const FileListHeaderSet& headers) {
    std::string text;
    StringReceiver sink(text);
    LineFlattener lines(ConstData(std::string_view("\r\n")), sink);
    MessageWriter message(lines);
    FileListWriter writer(message, IANANamedTextEncoding(UTF8Ref("utf-8")));
    writer.ReceiveHeaders(headers);
    for (const FileListEntry& entry : list.Entries()) writer.ReceiveEntry(entry);
    writer.End();
    return text;
  }
  // The entries of an archive, by name, with their bytes.
  std::map<std::string, std::string> Entries(const FileLocation& archive, bool compressed) {
    FileLocation raw = archive;
    const FileLocation decompressed(UTF8Ref(directory_.Join("decompressed")));
    if (compressed) {
      DecompressFile(archive, decompressed);
      raw = decompressed;
    }
    const FileLocation out(UTF8Ref(directory_.Join("out")));
    out.DeleteTree();
    out.CreateDirectory();
    ExtractArchive(raw, out, 0);
    std::map<std::string, std::string> entries;
    for (FileLoop loop(out); loop.HasCurrent(); loop.Next())
      entries[std::string(loop.CurrentName().View())] = ReadFileBytes(loop.CurrentLocation());
    return entries;
  }

  TemporaryDirectory directory_;
  FileLocation cache_, scratch_, source_;
};

TEST_F(SiteListingFilesTest, ADifferenceHoldsNewFilesWholeAndChangedFilesAsDifferences) {
  const STDFileList older = List({{"same.txt", "unchanged"}, {"changed.txt", "old text of the file"},
                                  {"gone.txt", "dropped"}});
  const STDFileList newer = List({{"same.txt", "unchanged"}, {"changed.txt", "new text of the file"},
                                  {"added.txt", "fresh"}});
  const FileLocation output(UTF8Ref(directory_.Join("diff")));
  DifferenceNameSet names;
  WriteSiteDifference(output, older, newer, cache_, scratch_, names, true);
  const auto entries = Entries(output, false);
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries.at("added.txt"), "fresh");
  EXPECT_EQ(entries.count("__dif_changed.txt"), 1u);
  EXPECT_EQ(names.size(), 2u);
  EXPECT_EQ(names.count("ADDED.TXT"), 1u);  // the set ignores ASCII case
  EXPECT_EQ(names.count("changed.txt"), 1u);

  // In single-site mode an unchanged file that an earlier difference of the
  // run touched is sent as a copy of the older file.
  const STDFileList oldest = List({{"same.txt", "unchanged"}, {"changed.txt", "new text of the file"},
                                   {"added.txt", "fresh"}});
  WriteSiteDifference(output, oldest, newer, cache_, scratch_, names, true);
  const auto copies = Entries(output, false);
  EXPECT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies.count("__dif_added.txt"), 1u);
  EXPECT_EQ(copies.count("__dif_changed.txt"), 1u);
  DifferenceNameSet fresh;
  WriteSiteDifference(output, oldest, newer, cache_, scratch_, fresh, false);
  EXPECT_EQ(ReadFileBytes(output), std::string("_\0", 2));  // the end mark alone
}

TEST_F(SiteListingFilesTest, TheFiveNewestOlderVersionsGetDifferencesAndOlderFoldersGo) {
  const FileLocation site = Folder("ruzozed");
  const STDFileList older = List({{"a.txt", "version a"}});
  for (std::uint32_t k = 1; k <= 8; ++k) {
    const FileLocation folder = SiteVersionDirectory(site, UTF8Ref("actionsite"), 3, k);
    folder.CreateDirectory();
    WriteList(older, FileLocation(folder, UTF8Ref("__sdirlist")));
  }
  EXPECT_EQ(SiteVersionDirectory(site, UTF8Ref("actionsite"), 3, 9).Path().View(), directory_.Join("ruzozed/actionsite_3_9"));
  const STDFileList newer = List({{"a.txt", "version b"}});
  const FileLocation next = Folder("next");
  WriteSingleSiteDiffs(newer, next, cache_, site, UTF8Ref("actionsite"), 3, 9);

  std::set<std::string> folders;
  for (FileLoop loop(site); loop.HasCurrent(); loop.Next()) folders.insert(std::string(loop.CurrentName().View()));
  EXPECT_EQ(folders, (std::set<std::string>{"actionsite_3_4", "actionsite_3_5", "actionsite_3_6", "actionsite_3_7",
                                            "actionsite_3_8"}));
  std::set<std::string> files;
  for (FileLoop loop(next); loop.HasCurrent(); loop.Next()) files.insert(std::string(loop.CurrentName().View()));
  EXPECT_EQ(files, (std::set<std::string>{"__diffsite4", "__diffsite5", "__diffsite6", "__diffsite7", "__diffsite8",
                                          "__alldiffs"}));
  const auto all = Entries(FileLocation(next, UTF8Ref("__alldiffs")), true);
  EXPECT_EQ(all.size(), 5u);
  EXPECT_EQ(all.count("__diffsite8"), 1u);
  EXPECT_EQ(Entries(FileLocation(next, UTF8Ref("__diffsite8")), true).count("__dif_a.txt"), 1u);

  // Folders that are missing are passed over without counting.
  for (const char* gone : {"actionsite_3_4", "actionsite_3_5", "actionsite_3_6", "actionsite_3_7"})
    FileLocation(site, UTF8Ref(std::string_view(gone))).DeleteTree();
  const FileLocation sparse = Folder("sparse");
  WriteSingleSiteDiffs(newer, sparse, cache_, site, UTF8Ref("actionsite"), 3, 9);
  std::set<std::string> sparseFiles;
  for (FileLoop loop(sparse); loop.HasCurrent(); loop.Next()) sparseFiles.insert(std::string(loop.CurrentName().View()));
  EXPECT_EQ(sparseFiles, (std::set<std::string>{"__diffsite8", "__alldiffs"}));

  // Version 1 has nothing to differ from.
  const FileLocation first = Folder("first");
  WriteSingleSiteDiffs(newer, first, cache_, site, UTF8Ref("actionsite"), 3, 1);
  EXPECT_FALSE(FileLoop(first).HasCurrent());
}

TEST_F(SiteListingFilesTest, AListingVersionBecomesAVersionFolderAndManyVersionFiles) {
  const FileLocation site = Folder("wwwroot/ruzozed");
  const FileLocation work = Folder("wwwroot/Temp");
  const FileLocation mirror = Folder("wwwroot/ovmirror/ruzozed/manydirlists_5");
  const auto publish = [&](std::uint32_t version, const ManyVersion& manyVersion, const ManyVersion& committed,
                           const FileLocation& committedLocation, const std::string& body) {
    const STDFileList list = List({{"a.txt", body}});
    FileListHeaderSet headers;
    headers.version = version;
    headers.sourceVersion = manyVersion;
    const FileLocation files = Folder("files" + std::to_string(version));
    WriteFileBytes(body, FileLocation(files, UTF8Ref("a.txt")));
    const FileLocation archive(UTF8Ref(directory_.Join("archive")));
    WriteSiteArchive(files, DateTime(), {}, archive);
    return WriteSiteListing(mirror, cache_, UTF8Ref("actionsite"), 3, version, manyVersion, committed,
                            ConstData(ListText(list, headers)), ConstData(ReadFileBytes(archive)), site, work,
                            committedLocation);
  };
  const auto names = [](const FileLocation& folder) {
    std::set<std::string> found;
    for (FileLoop loop(folder); loop.HasCurrent(); loop.Next()) found.insert(std::string(loop.CurrentName().View()));
    return found;
  };
  const ManyVersion one({0, 0, 0, 1});
  const ManyVersion two({0, 0, 0, 2});
  const std::string d1(ManyVersionDigest(one).View());
  const std::string d2(ManyVersionDigest(two).View());

  const WrittenSiteListing first = publish(1, one, ManyVersion(), FileLocation(), "first");
  ASSERT_TRUE(first.written);
  EXPECT_EQ(first.version, 1u);
  EXPECT_EQ(first.manyVersion.ToText().View(), "0,0,0,1");
  EXPECT_EQ(first.location.Path().View(), directory_.Join("wwwroot/ruzozed/actionsite_3_1"));
  EXPECT_EQ(names(first.location), (std::set<std::string>{"a.txt", "__sdirlist", "__sdirlistc", "__fullsite"}));
  EXPECT_EQ(ReadFileBytes(FileLocation(first.location, UTF8Ref("a.txt"))), "first");
  EXPECT_EQ(names(mirror), (std::set<std::string>{"__mdirlist_" + d1, "__mdirlistc_" + d1, "__fullsite_" + d1,
                                                  "__alldiffs_" + d1}));
  // Version 1 has no differences at all: the archive holds only its end mark.
  const FileLocation plain(UTF8Ref(directory_.Join("plain")));
  DecompressFile(FileLocation(mirror, UTF8Ref("__alldiffs_" + d1)), plain);
  EXPECT_EQ(ReadFileBytes(plain), std::string("_\0", 2));
  EXPECT_FALSE(FileLoop(work).HasCurrent());

  const WrittenSiteListing second = publish(2, two, one, first.location, "second");
  ASSERT_TRUE(second.written);
  EXPECT_EQ(second.location.Path().View(), directory_.Join("wwwroot/ruzozed/actionsite_3_2"));
  EXPECT_EQ(names(second.location), (std::set<std::string>{"a.txt", "__sdirlist", "__sdirlistc", "__fullsite",
                                                           "__diffsite1", "__alldiffs"}));
  EXPECT_EQ(names(mirror).count("__diffsite_" + d1 + "_to_" + d2), 1u);
  const auto full = Entries(FileLocation(mirror, UTF8Ref("__fullsite_" + d2)), true);
  EXPECT_EQ(full.at("a.txt"), "second");

  // A listing the committed many-version covers writes nothing.
  const std::set<std::string> before = names(mirror);
  EXPECT_FALSE(publish(1, one, two, second.location, "first").written);
  EXPECT_EQ(names(mirror), before);
}

}  // namespace
