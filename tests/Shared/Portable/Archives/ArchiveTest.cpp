#include "Shared/Portable/Archives/ArchiveDestination.h"
#include "Shared/Portable/Archives/ArchiveWriter.h"
#include "Shared/Portable/Archives/CompressedFileFormat.h"
#include "Shared/Portable/Archives/ExtractArchive.h"
#include "Shared/Portable/Archives/SectionReader.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/XML/FormatError.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

namespace {

ConstData AsData(const std::string& bytes) { return ConstData(bytes.data(), bytes.size()); }

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

const std::string EpochDate = "Thu, 01 Jan 1970 00:00:00 +0000";
// 2001-09-09 01:46:40 UTC.
constexpr std::int64_t BillionSeconds = std::int64_t{1000000000} * 1000000;

// One raw entry header as the format lays it out, for archives made by hand.
std::string Header(const std::string& name, std::uint32_t size, const std::string& date = EpochDate) {
  std::string header = "_";
  header.push_back(static_cast<char>(name.size() + 1));
  header += name;
  header.push_back('\0');
  header.push_back(static_cast<char>(date.size()));
  header += date;
  for (int byte = 0; byte < 4; ++byte) header.push_back(static_cast<char>((size >> (8 * byte)) & 0xFF));
  return header;
}

std::string FileEntry(const std::string& name, const std::string& content, const std::string& date = EpochDate) {
  return Header(name, static_cast<std::uint32_t>(content.size()), date) + content;
}

const std::string EndMark = Bytes({'_', 0});

class ArchiveTest : public ::testing::Test {
protected:
  // The bytes of an archive written by the callback.
  std::string WriteArchive(bool raw, const std::function<void(ArchiveWriter&)>& entries, int sizeMode = 0) {
    WindowsPlatform::FileWritingPath path;
    path.CreateAlways(directory_.Location("archive"));
    ArchiveWriter writer(path, raw, sizeMode);
    entries(writer);
    writer.Finish();
    path.Close();
    return ReadTestFile(directory_.Join("archive"));
  }

  void Extract(const std::string& archive, std::uint64_t limit = 0,
               std::uint64_t entryLimit = DefaultArchiveEntryLimit) {
    ConstDataReader reader(AsData(archive));
    ExtractArchive(reader, directory_.Location("out"), limit, entryLimit);
  }

  std::string Extracted(const std::string& relative) { return ReadTestFile(directory_.Join("out/" + relative)); }
  bool ExistsInOutput(const std::string& relative) {
    return std::filesystem::exists(std::filesystem::symlink_status(directory_.Join("out/" + relative)));
  }

  TemporaryDirectory directory_;
};

TEST_F(ArchiveTest, RawLayoutOfADirectoryAndAFile) {
  const std::string archive = WriteArchive(true, [](ArchiveWriter& writer) {
    writer.AddDirectory(UTF8Ref("docs"), 0);
    DataReceiver& file = writer.AddFile(UTF8Ref("docs/a.txt"), 0, 3);
    file.Receive(ConstData(std::string_view("abc")));
  });
  EXPECT_EQ(archive, Header("docs/", 0) + Header("docs/a.txt", 3) + "abc" + EndMark);
  EXPECT_EQ(archive.substr(0, 8), Bytes({'_', 6, 'd', 'o', 'c', 's', '/', 0}));
}

TEST_F(ArchiveTest, SizeKindFollowsTheSizeAndTheSizeMode) {
  const std::string large = WriteArchive(
      true, [](ArchiveWriter& writer) { writer.AddFile(UTF8Ref("big"), 0, 0x100000000); }, ArchiveWriter::LargeSizeMode);
  EXPECT_EQ(large.substr(0, 2), "1\x04");
  EXPECT_EQ(large.substr(large.size() - 10), Bytes({0, 0, 0, 0, 1, 0, 0, 0}) + EndMark);

  WriteArchive(true, [](ArchiveWriter& writer) {
    EXPECT_THROW(writer.AddFile(UTF8Ref("big"), 0, 0x100000000), ArchiveWriterFileTooBigError);
    EXPECT_THROW(writer.AddFile(UTF8Ref("big"), 0, 0xFFFFFFFF), ArchiveWriterFileTooBigError);
    EXPECT_NO_THROW(writer.AddFile(UTF8Ref("big"), 0, 0xFFFFFFFE));
  });
}

TEST_F(ArchiveTest, NamesAreCheckedByLength) {
  WriteArchive(true, [](ArchiveWriter& writer) {
    EXPECT_NO_THROW(writer.AddFile(UTF8Ref(std::string(254, 'n')), 0, 0));
    EXPECT_THROW(writer.AddFile(UTF8Ref(std::string(255, 'n')), 0, 0), ArchiveWriterError);
    EXPECT_NO_THROW(writer.AddDirectory(UTF8Ref(std::string(253, 'd')), 0));
    EXPECT_THROW(writer.AddDirectory(UTF8Ref(std::string(254, 'd')), 0), ArchiveWriterError);
    EXPECT_THROW(writer.AddFile(UTF8Ref(""), 0, 0), ArchiveWriterError);
    EXPECT_THROW(writer.AddDirectory(UTF8Ref(""), 0), ArchiveWriterError);
  });
}

TEST_F(ArchiveTest, NonASCIINamesCarryTheMarkAndComeBackIdentical) {
  const std::string name = "caf\xC3\xA9.txt";
  const std::string archive = WriteArchive(true, [&](ArchiveWriter& writer) {
    writer.AddFile(UTF8Ref(name), 0, 2).Receive(ConstData(std::string_view("ok")));
  });
  EXPECT_EQ(archive.substr(0, 3), Bytes({'2', '_', static_cast<int>(name.size() + 1)}));
  Extract(archive);
  EXPECT_EQ(Extracted(name), "ok");
}

TEST_F(ArchiveTest, LegacyNamesAreReadInTheLegacyCodePage) {
  Extract(FileEntry("caf\xE9.txt", "legacy") + EndMark);
  EXPECT_EQ(Extracted("caf\xC3\xA9.txt"), "legacy");
}

class ArchiveRoundTripTest : public ArchiveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ArchiveRoundTripTest, ExtractArchiveInvertsArchiveWriter) {
  std::filesystem::create_directories(directory_.Join("tree/sub/deeper"));
  std::mt19937 random(5);
  std::string large(300000, '\0');
  for (char& c : large) c = static_cast<char>(random());
  WriteTestFile(directory_.Join("tree/top.txt"), "top");
  WriteTestFile(directory_.Join("tree/sub/large.bin"), large);
  WriteTestFile(directory_.Join("tree/sub/deeper/empty"), "");

  const std::string archive = WriteArchive(GetParam(), [&](ArchiveWriter& writer) {
    writer.AddItem(directory_.Location("tree/top.txt"), UTF8Ref("top.txt"), BillionSeconds);
    writer.AddItem(directory_.Location("tree/sub"), UTF8Ref("sub"), BillionSeconds);
    writer.AddItem(directory_.Location("tree/sub/large.bin"), UTF8Ref("sub/large.bin"), BillionSeconds);
    writer.AddItem(directory_.Location("tree/sub/deeper"), UTF8Ref("sub/deeper"), BillionSeconds);
    writer.AddItem(directory_.Location("tree/sub/deeper/empty"), UTF8Ref("sub/deeper/empty"));
  });
  EXPECT_EQ(archive.starts_with(std::string("##SC001", 8)), !GetParam());

  ExtractArchive(directory_.Location("archive"), directory_.Location("out"), 0);
  EXPECT_EQ(Extracted("top.txt"), "top");
  EXPECT_EQ(Extracted("sub/large.bin"), large);
  EXPECT_TRUE(ExistsInOutput("sub/deeper/empty"));
  EXPECT_EQ(Extracted("sub/deeper/empty"), "");

  struct stat status {};
  ASSERT_EQ(::stat(directory_.Join("out/sub/large.bin").c_str(), &status), 0);
  EXPECT_EQ(status.st_mtime, 1000000000);
}

INSTANTIATE_TEST_SUITE_P(RawAndCompressed, ArchiveRoundTripTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "Raw" : "Compressed");
                         });

TEST_F(ArchiveTest, LaterEntriesReplaceEarlierFilesAndBadDatesAreIgnored) {
  Extract(FileEntry("a", "first") + FileEntry("a", "second", "not a date") + EndMark);
  EXPECT_EQ(Extracted("a"), "second");
}

TEST_F(ArchiveTest, UntrustedByteLimitStopsBothForms) {
  std::string content(100000, 'z');
  for (const bool raw : {true, false}) {
    const std::string archive = WriteArchive(raw, [&](ArchiveWriter& writer) {
      writer.AddFile(UTF8Ref("z"), 0, content.size()).Receive(AsData(content));
    });
    EXPECT_THROW(Extract(archive, 50000), UntrustedByteLimitExceeded) << raw;
    EXPECT_NO_THROW(Extract(archive, 200000)) << raw;
    EXPECT_EQ(Extracted("z"), content);
  }
}

TEST_F(ArchiveTest, EntryLimitStopsBeforeTheEntryBeyondIt) {
  const std::string archive = FileEntry("a", "1") + FileEntry("b", "2") + FileEntry("c", "3") + EndMark;
  EXPECT_THROW(Extract(archive, 0, 2), ArchiveEntryLimitExceeded);
  EXPECT_TRUE(ExistsInOutput("b"));
  EXPECT_FALSE(ExistsInOutput("c"));
  EXPECT_NO_THROW(Extract(archive, 0, 3));
}

struct MalformedCase {
  const char* name;
  std::string archive;
  enum { Format, NoData } failure;
};

class MalformedArchiveTest : public ArchiveTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedArchiveTest, IsRefused) {
  if (GetParam().failure == MalformedCase::Format)
    EXPECT_THROW(Extract(GetParam().archive), FormatError);
  else
    EXPECT_THROW(Extract(GetParam().archive), NoMoreData);
}

INSTANTIATE_TEST_SUITE_P(
    Archives, MalformedArchiveTest,
    ::testing::Values(MalformedCase{"BadSizeKind", "X" + Header("a", 0).substr(1) + EndMark, MalformedCase::Format},
                      MalformedCase{"ZeroDateLength", Bytes({'_', 2, 'a', 0, 0, 0, 0, 0, 0}) + EndMark,
                                    MalformedCase::Format},
                      MalformedCase{"DirectoryWithSize", FileEntry("d/", "x") + EndMark, MalformedCase::Format},
                      MalformedCase{"FileWithoutName", FileEntry("", "x") + EndMark, MalformedCase::Format},
                      MalformedCase{"OnlyTheEndMark", EndMark, MalformedCase::NoData},
                      MalformedCase{"NoEndMark", FileEntry("a", "abc"), MalformedCase::NoData},
                      MalformedCase{"CutInsideAHeader", FileEntry("a", "abc") + "_", MalformedCase::NoData}),
    [](const ::testing::TestParamInfo<MalformedCase>& param) { return std::string(param.param.name); });

struct UnsafeNameCase {
  const char* name;
  std::string entryName;
};

class UnsafeArchiveNameTest : public ArchiveTest, public ::testing::WithParamInterface<UnsafeNameCase> {};

TEST_P(UnsafeArchiveNameTest, IsRefusedWithoutWritingOutsideTheDestination) {
  std::filesystem::create_directories(directory_.Join("out/inner"));
  EXPECT_THROW(Extract(FileEntry(GetParam().entryName, "escaped") + EndMark), FormatError);
  EXPECT_FALSE(std::filesystem::exists(directory_.Join("x")));
  EXPECT_FALSE(std::filesystem::exists(directory_.Join("out/x")));
}

// A legacy name of 200 bytes of "é" grows to 400 bytes of UTF-8: one element
// longer than a file name may be.
INSTANTIATE_TEST_SUITE_P(Names, UnsafeArchiveNameTest,
                         ::testing::Values(UnsafeNameCase{"ParentOfParent", "../../x"},
                                           UnsafeNameCase{"ParentInside", "inner/../../x"},
                                           UnsafeNameCase{"BackslashParent", "inner\\..\\..\\x"},
                                           UnsafeNameCase{"Absolute", "/x"},
                                           UnsafeNameCase{"AbsoluteBackslash", "\\x"},
                                           UnsafeNameCase{"ElementTooLong", "inner/" + std::string(200, '\xE9')}),
                         [](const ::testing::TestParamInfo<UnsafeNameCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(ArchiveTest, ExistingSymbolicLinksAreNotFollowed) {
  std::filesystem::create_directories(directory_.Join("out"));
  std::filesystem::create_directories(directory_.Join("elsewhere"));
  WriteTestFile(directory_.Join("elsewhere/target"), "untouched");
  std::filesystem::create_directory_symlink(directory_.Join("elsewhere"), directory_.Join("out/linkdir"));
  std::filesystem::create_symlink(directory_.Join("elsewhere/target"), directory_.Join("out/linkfile"));

  EXPECT_THROW(Extract(FileEntry("linkfile", "replaced") + EndMark), FileIOError);
  EXPECT_THROW(Extract(FileEntry("linkdir/target", "replaced") + EndMark), FileIOError);
  EXPECT_THROW(Extract(Header("linkdir/sub/", 0) + EndMark), FileIOError);
  EXPECT_EQ(ReadTestFile(directory_.Join("elsewhere/target")), "untouched");
  EXPECT_FALSE(std::filesystem::exists(directory_.Join("elsewhere/sub")));
}

TEST_F(ArchiveTest, DotElementsAreDropped) {
  Extract(Header("./d/./", 0) + FileEntry("d/./f", "dot") + EndMark);
  EXPECT_EQ(Extracted("d/f"), "dot");
}

TEST_F(ArchiveTest, FileNeedsItsDirectory) {
  EXPECT_THROW(Extract(FileEntry("missing/f", "x") + EndMark), FileIOError);
}

TEST(ArchiveDestination, ElementsSplitAtBothSeparators) {
  const std::vector<FileName> elements = ArchiveDestination::Elements(UTF8Ref("a//b\\c/./d/"));
  std::vector<std::string> texts;
  for (const FileName& element : elements) texts.emplace_back(element.Text().View());
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_THROW(ArchiveDestination::Elements(UTF8Ref("a/b:c")), IllegalFileName);
}

TEST(SectionReader, EndsAfterItsLengthOrWithItsSource) {
  const std::string data = "0123456789";
  ConstDataReader source(AsData(data));
  SectionReader section(source, 4);
  std::string read(8, '\0');
  MutableData free(read.data(), read.size());
  section.ReadSome(free);
  EXPECT_EQ(read.substr(0, static_cast<std::size_t>(free.begin - reinterpret_cast<std::uint8_t*>(read.data()))),
            "0123");
  EXPECT_TRUE(section.AtEnd());
  EXPECT_FALSE(source.AtEnd());

  section.Rewind();
  EXPECT_FALSE(section.AtEnd());
  SectionReader beyond(source, 100);
  std::string all(10, '\0');
  beyond.Read(MutableData(all.data(), all.size()));
  EXPECT_EQ(all, data);
  EXPECT_TRUE(beyond.AtEnd());
}

}  // namespace
