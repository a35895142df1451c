#include "Shared/Portable/Pipeline/FileDataReceiver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class WriterDouble final : public DataWriter {
public:
  DataWriter& Write(ConstData range) override {
    written += range.View();
    ++writes;
    return *this;
  }
  std::string written;
  int writes = 0;
};

TEST(FileDataReceiver, PassesChunksToTheWriterAcrossStreams) {
  WriterDouble writer;
  FileDataReceiver receiver(writer);
  DataReceiver::ReceiveAllPieces(receiver, {ConstData(std::string_view("ab")), ConstData(std::string_view("cd"))});
  // Start belongs to the file's owner: a second stream appends, it never truncates.
  DataReceiver::ReceiveAll(receiver, ConstData(std::string_view("ef")));
  EXPECT_EQ(writer.written, "abcdef");
  EXPECT_EQ(writer.writes, 3);
}

}  // namespace
