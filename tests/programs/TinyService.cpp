// A service program with nothing to do but wait to be stopped, for the tests
// that run the service frame end to end. It says "running" once its body runs
// and, after the frame returns, how often the stop function was called.
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Platform/Timeout.h"
#include "Shared/Portable/Service/SystemService.h"

#include <atomic>
#include <cstdio>

namespace {

Event stopRequested;
std::atomic<int> stopCalls{0};

void RunTinyService() {
  std::puts("running");
  std::fflush(stdout);
  stopRequested.Wait(InfiniteTimeout);
}

void StopTinyService() {
  ++stopCalls;
  stopRequested.Set();
}

}  // namespace

int main(int argc, char** argv) {
  SystemService service("TinyService", "Tiny Service", RunTinyService, StopTinyService);
  const unsigned status = service.Run(argc, argv);
  std::printf("stop calls: %d\n", stopCalls.load());
  return static_cast<int>(status);
}
