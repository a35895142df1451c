#include "Shared/Portable/Pipeline/GrowableBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

namespace {

void Fill(FillBuffer& buffer, std::string_view bytes) {
  ConstData source(bytes);
  MutableData free = buffer.Free();
  CopyIntoRange(source, free);
  buffer.cursor = free.begin;
}

TEST(GrowableBuffer, StartsInCallerStorage) {
  std::uint8_t storage[16];
  GrowableBuffer buffer(MutableData(storage, sizeof storage));
  EXPECT_EQ(buffer.start, storage);
  EXPECT_EQ(buffer.cursor, storage);
  EXPECT_EQ(buffer.end, storage + 16);
  buffer.Reserve(16);
  EXPECT_EQ(buffer.start, storage) << "storage that is large enough is kept";
}

TEST(GrowableBuffer, ReserveMovesFilledBytesToAnExactHeapBlockOnce) {
  std::uint8_t storage[16];
  GrowableBuffer buffer(MutableData(storage, sizeof storage));
  Fill(buffer, "0123456789");

  buffer.Reserve(100);
  EXPECT_NE(buffer.start, storage);
  EXPECT_EQ(buffer.Filled().View(), "0123456789");
  EXPECT_EQ(buffer.cursor, buffer.start + 10);
  EXPECT_EQ(buffer.end, buffer.start + 100);

  const std::uint8_t* block = buffer.start;
  buffer.Reserve(50);
  EXPECT_EQ(buffer.start, block);
  EXPECT_EQ(buffer.cursor, block + 10);
  EXPECT_EQ(buffer.end, block + 100);

  // Growing from one heap block to the next keeps the bytes too.
  Fill(buffer, "abc");
  buffer.Reserve(200);
  EXPECT_EQ(buffer.Filled().View(), "0123456789abc");
  EXPECT_EQ(buffer.Free().Length(), 187u);
}

TEST(GrowableBuffer, MinimumSizeBeyondStorageStartsOnTheHeap) {
  std::uint8_t storage[8];
  GrowableBuffer small(MutableData(storage, sizeof storage), 64);
  EXPECT_NE(small.start, storage);
  EXPECT_EQ(small.Free().Length(), 64u);

  GrowableBuffer enough(MutableData(storage, sizeof storage), 8);
  EXPECT_EQ(enough.start, storage);
}

}  // namespace
