#include "Shared/Portable/MIME/NewFileDataSink.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

std::set<std::string> Contents(const TemporaryDirectory& dir) {
  std::set<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir.Path())) names.insert(item.path().filename());
  return names;
}

void Send(DataReceiver& sink, std::string_view bytes) { sink.Receive(ConstData(bytes)); }

TEST(NewFileDataSinkTest, CompleteStreamLeavesTheCompleteFileOnly) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  NewFileDataSink sink(dir.Location("out.bin"));
  sink.Start();
  Send(sink, "first ");
  Send(sink, "second");
  EXPECT_EQ(Contents(dir).count("out.bin"), 0u) << "nothing under the name before End";
  sink.End();
  EXPECT_EQ(ReadTestFile(dir.Join("out.bin")), "first second");
  EXPECT_EQ(Contents(dir), std::set<std::string>{"out.bin"});
}

TEST(NewFileDataSinkTest, UnfinishedStreamsLeaveNoFile) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  {
    NewFileDataSink sink(dir.Location("destroyed"));
    sink.Start();
    Send(sink, "partial");
  }
  EXPECT_TRUE(Contents(dir).empty());

  NewFileDataSink sink(dir.Location("first"));
  sink.Start();
  Send(sink, "partial");
  sink.SetLocation(dir.Location("second"));
  EXPECT_TRUE(Contents(dir).empty()) << "a new location drops the unfinished file";
  sink.Start();
  Send(sink, "dropped");
  sink.Start();  // starting again drops what the stream wrote so far
  Send(sink, "kept");
  sink.End();
  EXPECT_EQ(Contents(dir), std::set<std::string>{"second"});
  EXPECT_EQ(ReadTestFile(dir.Join("second")), "kept");
}

TEST(NewFileDataSinkTest, ExistingFileIsNeverReplaced) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("taken"), "original");
  NewFileDataSink sink(dir.Location("taken"));
  EXPECT_THROW(sink.Start(), FilePermissionError);

  // Taken while the stream was being written: the stream is dropped.
  NewFileDataSink late(dir.Location("late"));
  late.Start();
  Send(late, "new");
  WriteTestFile(dir.Join("late"), "first come");
  EXPECT_THROW(late.End(), FilePermissionError);
  EXPECT_EQ(ReadTestFile(dir.Join("taken")), "original");
  EXPECT_EQ(ReadTestFile(dir.Join("late")), "first come");
  EXPECT_EQ(Contents(dir), (std::set<std::string>{"late", "taken"}));
}

TEST(NewFileDataSinkTest, NewFileGetsTheGivenMode) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  NewFileDataSink sink(dir.Location("secret"), 0600);
  DataReceiver::ReceiveAll(sink, ConstData(std::string_view("s")));
  struct stat info {};
  ASSERT_EQ(::stat(dir.Join("secret").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(NewFileDataSinkTest, MissingDirectoryFailsAtStart) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  NewFileDataSink sink(dir.Location("no/such/file"));
  EXPECT_THROW(sink.Start(), FileIOError);
  EXPECT_TRUE(Contents(dir).empty());
}

}  // namespace
