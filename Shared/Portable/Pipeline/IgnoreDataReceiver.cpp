#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"

void IgnoreDataReceiver::Start() {}

void IgnoreDataReceiver::Receive(ConstData) {}

void IgnoreDataReceiver::End() {}

IgnoreDataReceiver& GetIgnoreDataReceiver() noexcept {
  static IgnoreDataReceiver instance;
  return instance;
}
