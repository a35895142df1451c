#include "Shared/Portable/Zendrel/HTTP/ArrivalTimeWriter.h"

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <array>

void ArrivalTimeReceiver::Start() {}

void ArrivalTimeReceiver::End() {}

namespace {

void PutBigEndian32(std::uint8_t* out, std::uint32_t value) noexcept {
  out[0] = static_cast<std::uint8_t>(value >> 24);
  out[1] = static_cast<std::uint8_t>(value >> 16);
  out[2] = static_cast<std::uint8_t>(value >> 8);
  out[3] = static_cast<std::uint8_t>(value);
}

}  // namespace

void ArrivalTimeWriter::Start() {
  recorded_ = 0;
  target_->Start();
  const std::uint8_t format = 0;
  target_->Receive(ConstData(&format, 1));
}

void ArrivalTimeWriter::Arrival(std::uint64_t before, std::uint64_t count, std::uint64_t stamp) {
  if (before != recorded_) return;
  std::array<std::uint8_t, 8> record{};
  PutBigEndian32(record.data(), static_cast<std::uint32_t>(count));
  PutBigEndian32(record.data() + 4, static_cast<std::uint32_t>(stamp));
  target_->Receive(ConstData(record.data(), record.size()));
  recorded_ += count;
}

void ArrivalTimeWriter::End() { target_->End(); }
