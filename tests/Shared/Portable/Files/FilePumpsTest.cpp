#include "Shared/Portable/Files/FilePumps.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileReadingLoop.h"
#include "Shared/Portable/Lines/LineReceiver.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CountingObserver : public FilePumpObserver {
public:
  void ChunkSent() override { ++chunks; }
  int chunks = 0;
};

class LineCollector : public LineReceiver {
public:
  void Start(std::uint64_t) override { lines.assign(1, ""); }
  void ReceiveText(ConstData text) override { lines.back() += text.View(); }
  void EndLine(LineBreakOffsets) override { lines.emplace_back(); }
  void End(std::uint64_t) override {}
  std::vector<std::string> lines;
};

class FilePumpsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Made());
    for (int i = 0; i < 9000; ++i) content_ += static_cast<char>('0' + i % 10);
    WriteTestFile(dir_.Join("data"), content_);
  }
  TemporaryDirectory dir_;
  std::string content_;
};

TEST_F(FilePumpsTest, SendsTheFileOrAStretchInChunks) {
  std::string received;
  StringReceiver receiver(received);
  CountingObserver observer;
  SendFileToReceiver(dir_.Location("data"), receiver, 0, &observer);
  EXPECT_EQ(received, content_);
  EXPECT_EQ(observer.chunks, 3);
  SendFileToReceiver(dir_.Location("data"), receiver, 8990);
  EXPECT_EQ(received, content_.substr(8990));
  SendFileRangeToReceiver(dir_.Location("data"), receiver, 5, 15);
  EXPECT_EQ(received, content_.substr(5, 10));
  EXPECT_THROW(SendFileRangeToReceiver(dir_.Location("data"), receiver, 0, 9001), FileReadingLoopEndOfFileError);
  EXPECT_THROW(SendFileToReceiver(dir_.Location("missing"), receiver), FileNotFoundError);
}

TEST_F(FilePumpsTest, SendsLinesToALineReceiver) {
  WriteTestFile(dir_.Join("text"), "one\r\ntwo\n\nthree");
  LineCollector lines;
  SendFileToLineReceiver(dir_.Location("text"), lines);
  EXPECT_EQ(lines.lines, (std::vector<std::string>{"one", "two", "", "three"}));
}

}  // namespace
