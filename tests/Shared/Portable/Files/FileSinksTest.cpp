#include "Shared/Portable/Files/FileAppendingDataSink.h"
#include "Shared/Portable/Files/FileDataSink.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileLoop.h"
#include "Shared/Portable/Files/FileReplacingDataSink.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

ConstData Bytes(std::string_view text) { return ConstData(text); }

// The names in a directory, sorted by the loop's order put into a count.
int EntryCount(const TemporaryDirectory& dir) {
  int count = 0;
  for (FileLoop loop(dir.Location()); loop.HasCurrent(); loop.Next()) ++count;
  return count;
}

TEST(FileDataSink, WritesFromItsOffsetIntoTheCallersFile) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("f"), "0123456789");
  WindowsPlatform::FileWritingPath path;
  path.OpenExisting(dir.Location("f"));
  for (const bool noFlush : {false, true}) {
    FileDataSink sink(noFlush);
    sink.SetTarget(path, noFlush ? 6 : 2);
    DataReceiver::ReceiveAllPieces(sink, {Bytes("ab"), Bytes("c")});
  }
  EXPECT_TRUE(path.IsOpen());
  path.Close();
  EXPECT_EQ(ReadTestFile(dir.Join("f")), "01abc5abc9");
}

TEST(FileWritingPath, OpenExistingRefusesAMissingFileAndSetSizeCutsOrGrows) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WindowsPlatform::FileWritingPath path;
  try {
    path.OpenExisting(dir.Location("missing"));
    ADD_FAILURE() << "opened a missing file";
  } catch (const FileNotFoundError& e) {
    EXPECT_EQ(e.Code(), 0u);
  }
  EXPECT_EQ(dir.Location("missing").GetAttributes(), INVALID_FILE_ATTRIBUTES);

  WriteTestFile(dir.Join("f"), "0123456789");
  path.OpenExisting(dir.Location("f"));
  path.SetSize(4);
  EXPECT_EQ(path.Size(), 4u);
  path.SetSize(6);
  path.Close();
  EXPECT_EQ(ReadTestFile(dir.Join("f")), std::string("0123\0\0", 6));
}

TEST(FileAppendingDataSink, AppendsAndCreatesTheFile) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  FileAppendingDataSink sink(dir.Location("log"));
  DataReceiver::ReceiveAll(sink, Bytes("one "));
  DataReceiver::ReceiveAllPieces(sink, {Bytes("two "), Bytes("three")});
  EXPECT_EQ(sink.StartSize(), 4u);
  EXPECT_EQ(ReadTestFile(dir.Join("log")), "one two three");
}

TEST(FileAppendingDataSink, AnUnfinishedStreamIsRolledBack) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("a"), "kept");
  WriteTestFile(dir.Join("b"), "also kept");
  {
    FileAppendingDataSink sink(dir.Location("a"));
    sink.Start();
    sink.Receive(Bytes(" lost"));
    sink.Receive(Bytes(" too"));
    // Aiming elsewhere rolls the first file back; destruction the second.
    sink.Open(dir.Location("b"));
    EXPECT_EQ(ReadTestFile(dir.Join("a")), "kept");
    sink.Start();
    sink.Receive(Bytes(" lost"));
  }
  EXPECT_EQ(ReadTestFile(dir.Join("b")), "also kept");
}

TEST(FileReplacingDataSink, TheTargetChangesOnlyAtEnd) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  WriteTestFile(dir.Join("target"), "old");
  ::chmod(dir.Join("target").c_str(), 0444);
  FileReplacingDataSink sink(dir.Location("target"), dir.Location());
  sink.Start();
  sink.Receive(Bytes("new "));
  sink.Receive(Bytes("content"));
  EXPECT_EQ(ReadTestFile(dir.Join("target")), "old");
  EXPECT_EQ(EntryCount(dir), 2);  // the target and the temporary file
  sink.End();
  EXPECT_EQ(ReadTestFile(dir.Join("target")), "new content");
  EXPECT_EQ(EntryCount(dir), 1);
  EXPECT_EQ(dir.Location("target").GetAttributes() & FILE_ATTRIBUTE_READONLY, 0u);
}

TEST(FileReplacingDataSink, AnAbandonedStreamLeavesTheTargetAndNoTemporaryFile) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  ASSERT_EQ(::mkdir(dir.Join("work").c_str(), 0755), 0);
  WriteTestFile(dir.Join("target"), "old");
  {
    // The temporary place is a file's location: the temporary file goes beside it.
    FileReplacingDataSink sink(dir.Location("target"), dir.Location("work/place"));
    sink.Start();
    sink.Receive(Bytes("never seen"));
    int inWork = 0;
    for (FileLoop loop(dir.Location("work")); loop.HasCurrent(); loop.Next()) {
      EXPECT_EQ(loop.CurrentName().View().substr(0, 3), "orv");
      ++inWork;
    }
    EXPECT_EQ(inWork, 1);
    // A new Open drops the stream too.
    sink.Open(dir.Location("other"), dir.Location("work"));
    EXPECT_EQ(EntryCount(dir), 2);
    sink.Start();
    sink.Receive(Bytes("dropped"));
  }
  EXPECT_EQ(ReadTestFile(dir.Join("target")), "old");
  EXPECT_EQ(EntryCount(dir), 2);  // the target and the empty work directory
  EXPECT_EQ(dir.Location("other").GetAttributes(), INVALID_FILE_ATTRIBUTES);
}

TEST(FileReplacingDataSink, AFailedMoveRemovesTheTemporaryFileAndRaises) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  ASSERT_EQ(::mkdir(dir.Join("target").c_str(), 0755), 0);  // a directory cannot be replaced by a file
  FileReplacingDataSink sink(dir.Location("target"), dir.Location());
  sink.Start();
  sink.Receive(Bytes("x"));
  EXPECT_THROW(sink.End(), DirectoryFoundError);
  EXPECT_EQ(EntryCount(dir), 1);
}

TEST(FileReplacingDataSink, StartFailsAfterItsAttemptsWhenNoTemporaryFileCanBeMade) {
  TemporaryDirectory dir;
  ASSERT_TRUE(dir.Made());
  FileReplacingDataSink sink(dir.Location("target"), dir.Location("missing/place"));
  EXPECT_THROW(sink.Start(), FileNotFoundError);
  EXPECT_EQ(EntryCount(dir), 0);
}

}  // namespace
