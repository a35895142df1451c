#include "Shared/Portable/Pipeline/EventInterruptor.h"

#include "Shared/Portable/Pipeline/InterruptibleReceiver.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Platform/Event.h"
#include "tests/Shared/Portable/Pipeline/RecordingReceiver.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

TEST(EventInterruptor, PassesWhileTheEventIsReset) {
  Event stop;
  EventInterruptor interruptor(stop);
  EXPECT_NO_THROW(interruptor.CheckInterrupt());
  stop.Set();
  EXPECT_THROW(interruptor.CheckInterrupt(), StopRequest);
  stop.Reset();
  EXPECT_NO_THROW(interruptor.CheckInterrupt());
}

TEST(EventInterruptor, StopsAnInterruptibleReceiverBeforeItsTargetSeesTheCall) {
  // The event is set before Start, before the first Receive, or before End.
  for (std::size_t stopBefore = 0; stopBefore < 3; ++stopBefore) {
    Event stop;
    EventInterruptor interruptor(stop);
    RecordingReceiver target;
    InterruptibleReceiver stage(target, interruptor);
    const Calls all{"S", "R:a", "E"};
    try {
      for (std::size_t call = 0; call < all.size(); ++call) {
        if (call == stopBefore) stop.Set();
        if (call == 0) stage.Start();
        if (call == 1) stage.Receive(ConstData(std::string_view("a")));
        if (call == 2) stage.End();
      }
      FAIL() << "no stop before call " << stopBefore;
    } catch (const StopRequest&) {
    }
    EXPECT_EQ(target.calls, Calls(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(stopBefore)));
  }
}

}  // namespace
