#include "Shared/Portable/Ascii/ValueStack.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void PushDouble(ValueStack& stack, double value) { std::memcpy(stack.Push(sizeof value), &value, sizeof value); }

double TopDouble(const ValueStack& stack) {
  double value;
  std::memcpy(&value, stack.Top(), sizeof value);
  return value;
}

TEST(ValueStack, PushPastCapacityRaisesStackFull) {
  ValueStack stack(sizeof(double), 4);
  for (int i = 1; i <= 4; ++i) PushDouble(stack, i);
  EXPECT_EQ(stack.Count(), 4u);
  EXPECT_THROW(PushDouble(stack, 5), StackFull);
  EXPECT_EQ(stack.Count(), 4u);
  EXPECT_EQ(TopDouble(stack), 4.0);

  stack.Pop(2);
  EXPECT_EQ(stack.Count(), 2u);
  EXPECT_EQ(TopDouble(stack), 2.0);
  PushDouble(stack, 7);
  EXPECT_EQ(TopDouble(stack), 7.0);
}

TEST(ValueStack, PushLargerThanTheRestRaises) {
  ValueStack stack(4, 3);
  stack.Push(4);
  stack.Push(4);
  EXPECT_THROW(stack.Push(8), StackFull);  // 4 bytes remain
  stack.Push(4);
  EXPECT_THROW(stack.Push(0), StackFull);  // nothing remains
}

TEST(ValueStack, PopBeyondCountEmptiesTheStack) {
  ValueStack stack(sizeof(double), 2);
  void* empty = stack.Top();
  PushDouble(stack, 1);
  stack.Pop(5);
  EXPECT_EQ(stack.Count(), 0u);
  EXPECT_EQ(stack.Top(), empty);
  PushDouble(stack, 1);
  PushDouble(stack, 2);
  EXPECT_THROW(PushDouble(stack, 3), StackFull);
  stack.Clear();
  EXPECT_EQ(stack.Top(), empty);
}

}  // namespace
