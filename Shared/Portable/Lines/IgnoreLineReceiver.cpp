#include "Shared/Portable/Lines/IgnoreLineReceiver.h"

IgnoreLineReceiver& IgnoreLineReceiver::Instance() noexcept {
  static IgnoreLineReceiver instance;
  return instance;
}

void IgnoreLineReceiver::Start(std::uint64_t) {}

void IgnoreLineReceiver::ReceiveText(ConstData) {}

void IgnoreLineReceiver::EndLine(LineBreakOffsets) {}

void IgnoreLineReceiver::End(std::uint64_t) {}
