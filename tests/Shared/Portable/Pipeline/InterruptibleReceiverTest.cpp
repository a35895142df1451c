#include "Shared/Portable/Pipeline/InterruptibleReceiver.h"

#include "Shared/Portable/Pipeline/Interruptor.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "tests/Shared/Portable/Pipeline/RecordingReceiver.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

// Raises StopRequest once the given number of checks have passed.
class CountdownInterruptor : public Interruptor {
public:
  explicit CountdownInterruptor(int allowed) : allowed_(allowed) {}
  void CheckInterrupt() override {
    ++checks;
    if (allowed_-- <= 0) throw StopRequest();
  }
  int checks = 0;

private:
  int allowed_;
};

template <typename Stage>
class InterruptibleStages : public ::testing::Test {};

using Stages = ::testing::Types<InterruptibleReceiver, DataInterruptor>;
TYPED_TEST_SUITE(InterruptibleStages, Stages);

TYPED_TEST(InterruptibleStages, ChecksBeforeEveryForwardedCall) {
  RecordingReceiver target;
  CountdownInterruptor interruptor(100);
  TypeParam stage(target, interruptor);
  DataReceiver::ReceiveAll(stage, ConstData(std::string_view("abc")));
  EXPECT_EQ(target.calls, (Calls{"S", "R:abc", "E"}));
  EXPECT_EQ(interruptor.checks, 3);
}

TYPED_TEST(InterruptibleStages, StopSurfacesBeforeTheTargetSeesTheCall) {
  struct Case {
    int allowed;
    Calls seen;
  } cases[] = {{0, {}}, {1, {"S"}}, {2, {"S", "R:a"}}, {3, {"S", "R:a", "R:b"}}};
  for (const auto& c : cases) {
    RecordingReceiver target;
    CountdownInterruptor interruptor(c.allowed);
    TypeParam stage(target, interruptor);
    EXPECT_THROW(DataReceiver::ReceiveAllPieces(stage, {ConstData(std::string_view("a")), ConstData(std::string_view("b"))}),
                 StopRequest)
        << "allowed " << c.allowed;
    EXPECT_EQ(target.calls, c.seen) << "allowed " << c.allowed;
  }
}

TEST(InterruptibleStage, DataInterruptorKeepsItsBindingsAtEnd) {
  RecordingReceiver target;
  Interruptor never;
  DataInterruptor stage(target, never);
  DataReceiver::ReceiveAll(stage, ConstData(std::string_view("a")));
  DataReceiver::ReceiveAll(stage, ConstData(std::string_view("b")));
  EXPECT_EQ(target.calls, (Calls{"S", "R:a", "E", "S", "R:b", "E"}));
}

TEST(InterruptibleStage, InterruptibleReceiverServesOneStreamPerBinding) {
  RecordingReceiver first, second;
  CountdownInterruptor counting(100);
  InterruptibleReceiver stage(first, counting);
  DataReceiver::ReceiveAll(stage, ConstData(std::string_view("a")));

  Interruptor never;
  stage.SetTarget(&second);
  stage.SetInterruptor(&never);
  DataReceiver::ReceiveAll(stage, ConstData(std::string_view("b")));
  EXPECT_EQ(first.calls, (Calls{"S", "R:a", "E"}));
  EXPECT_EQ(second.calls, (Calls{"S", "R:b", "E"}));
  EXPECT_EQ(counting.checks, 3);
}

TEST(InterruptibleStageDeathTest, InterruptibleReceiverIsUnboundAfterEnd) {
  RecordingReceiver target;
  Interruptor never;
  InterruptibleReceiver stage(target, never);
  DataReceiver::ReceiveAll(stage, ConstData(std::string_view("a")));
  // Neither binding survives End, so a stream without new bindings has
  // nowhere to go.
  EXPECT_DEATH(stage.Start(), "");
}

}  // namespace
