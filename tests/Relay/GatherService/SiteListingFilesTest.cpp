#include "Relay/GatherService/SiteListingFiles.h"

#include "Relay/GatherService/MirrorDirectories.h"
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
  static void WriteList(const STDFileList& list, const FileLocation& file) {
    std::string text;
    StringReceiver sink(text);
    LineFlattener lines(ConstData(std::string_view("\r\n")), sink);
    MessageWriter message(lines);
    FileListWriter writer(message, IANANamedTextEncoding(UTF8Ref("utf-8")));
    writer.ReceiveHeaders(FileListHeaderSet());
    for (const FileListEntry& entry : list.Entries()) writer.ReceiveEntry(entry);
    writer.End();
    WriteFileBytes(text, file);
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

  // Version 1 has nothing to differ from.
  const FileLocation first = Folder("first");
  WriteSingleSiteDiffs(newer, first, cache_, site, UTF8Ref("actionsite"), 3, 1);
  EXPECT_FALSE(FileLoop(first).HasCurrent());
}

}  // namespace
