#include "Shared/Store/Queries/ResultArchive.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/ReadAll.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/XML/FormatError.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::string Header(std::uint64_t length) {
  std::string header = "PRFILE:";
  for (int shift = 56; shift >= 0; shift -= 8) header.push_back(static_cast<char>(length >> shift));
  return header;
}

// Each section's first `limit` bytes as its consumer read them.
std::vector<std::string> ReadSections(const std::string& archive, std::size_t limit = 1u << 20) {
  ConstDataReader outer{ConstData(std::string_view(archive))};
  std::vector<std::string> sections;
  while (outer.HasMoreData()) {
    ResultArchiveSectionReader section(outer);
    std::string content(limit, '\0');
    MutableData range(content.data(), content.size());
    while (range.begin != range.end && !section.AtEnd()) section.ReadSome(range);
    content.resize(content.size() - range.Length());
    sections.push_back(content);
  }
  return sections;
}

}  // namespace

TEST(ResultArchiveTest, WritesSectionsBetweenOneStartAndEnd) {
  std::string archive = "left over";
  StringReceiver target(archive);
  ResultArchiveWriter writer;
  writer.SetTarget(target);
  writer.Start();
  writer.End();
  EXPECT_EQ(archive, "");
  EXPECT_TRUE(ReadSections(archive).empty());

  writer.Start();
  WriteArchiveBytesSection(writer, ConstData(std::string_view("")));
  WriteArchiveBytesSection(writer, ConstData(std::string_view("report one")));
  writer.End();
  EXPECT_EQ(archive, Header(0) + Header(10) + "report one");
  EXPECT_EQ(Header(0).size(), 15u);
  EXPECT_EQ(ReadSections(archive), (std::vector<std::string>{"", "report one"}));
}

TEST(ResultArchiveTest, FileSectionsCarryTheFileSize) {
  TemporaryDirectory directory;
  const std::string path = directory.Join("report");
  std::string content;
  for (int i = 0; i < 258; ++i) content.push_back(static_cast<char>(i));
  std::ofstream(path, std::ios::binary) << content;

  std::string archive;
  StringReceiver target(archive);
  ResultArchiveWriter writer;
  writer.SetTarget(target);
  writer.Start();
  WriteArchiveFileSection(writer, directory.Location("report"));
  writer.End();
  EXPECT_EQ(archive.substr(7, 8), std::string("\0\0\0\0\0\0\x01\x02", 8));
  EXPECT_EQ(ReadSections(archive), std::vector<std::string>{content});

  EXPECT_THROW(WriteArchiveFileSection(writer, directory.Location("missing")), FileItemError);
  // The base receiver consumes the file and keeps nothing.
  ResultArchiveReceiver ignoring;
  WriteArchiveFileSection(ignoring, directory.Location("report"));
}

TEST(ResultArchiveTest, AnUnreadRestIsSkippedWhenTheSectionEnds) {
  const std::string big(5000, 'x');
  const std::string archive = Header(5000) + big + Header(3) + "abc";
  EXPECT_EQ(ReadSections(archive, 10), (std::vector<std::string>{std::string(10, 'x'), "abc"}));
}

TEST(ResultArchiveTest, MalformedInputsFail) {
  std::string tag = Header(0);
  for (std::size_t i = 0; i < 7; ++i) {
    std::string wrong = tag;
    wrong[i] ^= 0x20;
    EXPECT_THROW(ReadSections(wrong), FormatError) << wrong;
  }
  EXPECT_THROW(ReadSections(std::string("PRFILE:\0\0\0", 10)), NoMoreData);
  EXPECT_THROW(ReadSections("PRF"), NoMoreData);

  // A length beyond the input: the section ends with the input, and the
  // reader hands out no more than there is.
  EXPECT_EQ(ReadSections(Header(~std::uint64_t{0}) + "short"), std::vector<std::string>{"short"});
  ConstDataReader eight(ConstData(std::string_view("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9)));
  EXPECT_EQ(ReadBigEndianUInt64(eight), 0x0102030405060708u);
  EXPECT_THROW(ReadBigEndianUInt64(eight), NoMoreData);
}
