#include "Shared/Portable/Files/CompressionTaskManager.h"

#include "Shared/Portable/Zlib/CompressedUTF8String.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string LongText(10'000, 'c');
const std::uint64_t PlainSize = LongText.size() + 8;

bool IsCompressed(const CompressedUTF8String& string) { return string.SerializedSize() < PlainSize; }

// Waits for the worker, which has nothing to wait for but this thread.
bool EventuallyCompressed(const CompressedUTF8String& string) {
  for (int i = 0; i < 60'000; ++i) {
    if (IsCompressed(string)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class CompressionTaskManagerTest : public ::testing::Test {
protected:
  void TearDown() override { manager.StopWorker(); }

  CompressionTaskManager& manager = CompressionTaskManager::Instance();
};

TEST_F(CompressionTaskManagerTest, WithoutTheWorkerSubmitCompressesAtOnce) {
  const CompressedUTF8String made{UTF8Ref(LongText)};
  EXPECT_TRUE(IsCompressed(made));
}

TEST_F(CompressionTaskManagerTest, TheWorkerCompressesQueuedStringsOnItsThread) {
  const CompressedUTF8String blocker{UTF8Ref(LongText)};
  manager.StartWorker();
  manager.StartWorker();  // one worker only
  CompressedUTF8String queued;
  {
    // The worker takes the blocker first and waits for this thread to let
    // go of it, so the next string can only be queued.
    const BusyBlockGuard busy = AcquireBusyBlock(blocker);
    manager.Submit(blocker);
    queued = CompressedUTF8String(UTF8Ref(LongText));
    EXPECT_FALSE(IsCompressed(queued));
  }
  EXPECT_TRUE(EventuallyCompressed(queued));
  EXPECT_EQ(queued.GetText().ToStdString(), LongText);
}

TEST_F(CompressionTaskManagerTest, StoppingTheWorkerEndsItAndSubmitCompressesAtOnceAgain) {
  manager.StartWorker();
  std::vector<CompressedUTF8String> strings;
  for (int i = 0; i < 50; ++i) strings.emplace_back(UTF8Ref(LongText + std::to_string(i)));
  manager.StopWorker();
  // Compressed or dropped from the queue, every text is whole.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(strings[i].GetText().ToStdString(), LongText + std::to_string(i));

  const CompressedUTF8String after{UTF8Ref(LongText)};
  EXPECT_TRUE(IsCompressed(after));

  // It starts again after a stop.
  manager.StartWorker();
  const CompressedUTF8String again{UTF8Ref(LongText)};
  EXPECT_TRUE(EventuallyCompressed(again));
}

}  // namespace
