#include "Shared/Portable/Files/TemporaryFile.h"

#include "Shared/Portable/Files/FileDataSink.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Files/TemporaryFileWriter.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

bool Exists(const FileLocation& location) { return std::filesystem::exists(location.GetNativePath()); }

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TemporaryFile, IsNamedInItsDirectoryAndDeletedWithTheLastCopy) {
  TemporaryDirectory directory;
  std::optional<TemporaryFile> first(std::in_place, directory.Location());
  const FileLocation location = first->Location();
  EXPECT_TRUE(Exists(location));
  EXPECT_EQ(location.GetParent().Path().View(), directory.Path());
  EXPECT_EQ(location.LastComponent().Text().View().substr(0, 3), "orv");

  std::optional<TemporaryFile> second(*first);
  first.reset();
  EXPECT_TRUE(Exists(location)) << "a copy still names the file";
  second.reset();
  EXPECT_FALSE(Exists(location));
}

TEST(TemporaryFile, AFileMovedAwayIsNoError) {
  TemporaryDirectory directory;
  const FileLocation kept = directory.Location("kept");
  {
    TemporaryFile file(directory.Location());
    file.Location().MoveTo(kept);
  }
  EXPECT_TRUE(Exists(kept));
}

TEST(TemporaryFile, AssignmentDeletesTheFileTheTargetWasLastCopyOf) {
  TemporaryDirectory directory;
  TemporaryFile target(directory.Location());
  const FileLocation replaced = target.Location();
  std::optional<TemporaryFile> source(std::in_place, directory.Location());
  const FileLocation shared = source->Location();

  target = *source;
  EXPECT_FALSE(Exists(replaced));
  EXPECT_EQ(target.Location().Path().View(), shared.Path().View());
  source.reset();
  EXPECT_TRUE(Exists(shared)) << "the target now shares the source's file";
}

TEST(TemporaryFile, AssignmentKeepsAFileOtherCopiesStillName) {
  TemporaryDirectory directory;
  TemporaryFile target(directory.Location());
  const TemporaryFile other(target);
  const TemporaryFile source(directory.Location());
  target = source;
  EXPECT_TRUE(Exists(other.Location()));
}

TEST(TemporaryFile, AnEmptyDirectoryIsRefused) {
  EXPECT_THROW(TemporaryFile{FileLocation()}, EmptyFileLocationError);
}

TEST(TemporaryFileWriter, CommitMovesTheFileAndAbandonDeletesIt) {
  TemporaryDirectory directory;
  const FileLocation final = directory.Location("final.bin");
  FileLocation abandoned;
  {
    TemporaryFileWriter writer(directory.Location());
    FileDataSink sink;
    sink.SetTarget(writer.Path(), 0);
    DataReceiver::ReceiveAll(sink, std::string_view("payload"));
    writer.CommitTo(final);
  }
  EXPECT_EQ(Read(final.GetNativePath()), "payload");
  {
    TemporaryFileWriter writer(directory.Location());
    abandoned = writer.Location();
    EXPECT_TRUE(Exists(abandoned));
  }
  EXPECT_FALSE(Exists(abandoned));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.Path()), {}), 1)
      << "only the committed file is left";
}

TEST(TemporaryFileWriter, CommitReplacesAnExistingFileAndMoveNamesANewOne) {
  TemporaryDirectory directory;
  const FileLocation final = directory.Location("final.bin");
  WriteTestFile(final.GetNativePath(), "old");
  TemporaryFileWriter replacing(directory.Location());
  replacing.CommitTo(final);
  EXPECT_EQ(Read(final.GetNativePath()), "");

  const FileLocation moved = directory.Location("moved.bin");
  TemporaryFileWriter moving(directory.Location());
  moving.MoveTo(moved);
  EXPECT_TRUE(Exists(moved));
}

}  // namespace
