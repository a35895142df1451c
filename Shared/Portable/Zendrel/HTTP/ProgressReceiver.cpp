#include "Shared/Portable/Zendrel/HTTP/ProgressReceiver.h"

void ProgressReceiver::Progress(double) {}

void IgnoreProgressReceiver::Progress(double) {}

IgnoreProgressReceiver& GetIgnoreProgressReceiver() noexcept {
  static IgnoreProgressReceiver instance;
  return instance;
}
