#include "Shared/Portable/Files/FileWriter.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Pipeline/FileDataReceiver.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using WindowsPlatform::FileWritingPath;

TEST(FileWriter, WritesAtItsPositionAndAdvancesIt) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("data"), "0123456789");
  FileWritingPath path;
  path.OpenAlways(dir.Location("data"));

  FileWriter writer(path, 2);
  writer.Write(ConstData(std::string_view("ab"))).Write(ConstData(std::string_view("cd")));
  EXPECT_EQ(writer.Position(), 6u);
  writer.Write(ConstData());
  EXPECT_EQ(writer.Position(), 6u);
  FileWriter(path, 12).Write(ConstData(std::string_view("Z")));  // past the end: the gap reads as zero bytes
  path.Close();
  EXPECT_EQ(ReadTestFile(dir.Join("data")), std::string("01abcd6789\0\0Z", 13));
}

TEST(FileWriter, CarriesAStreamForAFileDataReceiver) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  FileWritingPath path;
  path.CreateNew(dir.Location("stream"));
  FileWriter writer(path, 0);
  FileDataReceiver receiver(writer);
  DataReceiver::ReceiveAllPieces(receiver, {ConstData(std::string_view("first ")), ConstData(std::string_view("second"))});
  path.Close();
  EXPECT_EQ(ReadTestFile(dir.Join("stream")), "first second");
}

TEST(FileWriter, AClosedPathFailsTheWrite) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  FileWritingPath path;
  path.CreateNew(dir.Location("closed"));
  path.Close();
  FileWriter writer(path, 0);
  try {
    writer.Write(ConstData(std::string_view("x")));
    ADD_FAILURE() << "wrote to a closed file";
  } catch (const FileIOError& e) {
    EXPECT_EQ(e.FirstPath().View(), dir.Join("closed"));
    EXPECT_NE(e.Code(), 0u);
  }
  EXPECT_EQ(writer.Position(), 0u);
}

}  // namespace
