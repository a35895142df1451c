#include "Shared/Portable/Net/Transfer/ArrivalTimeParser.h"

#include "Shared/Portable/Zendrel/HTTP/ArrivalTimeReceiver.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t RecordSize = 8;

std::uint32_t GetBigEndian32(const std::uint8_t* in) noexcept {
  return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) | (std::uint32_t{in[2]} << 8) | in[3];
}

}  // namespace

void ArrivalTimeParser::Start() {
  formatRead_ = false;
  format_ = 0;
  total_ = 0;
  lastStamp_ = 0;
  wraps_ = 0;
  partialLength_ = 0;
  target_.Start();
}

void ArrivalTimeParser::Receive(ConstData range) {
  if (range.Empty()) return;
  if (!formatRead_) {
    format_ = *range.begin++;
    formatRead_ = true;
  }
  if (format_ != 0) return;

  if (partialLength_ > 0) {
    const std::size_t take = std::min(RecordSize - partialLength_, range.Length());
    std::memcpy(partial_.data() + partialLength_, range.begin, take);
    partialLength_ += take;
    range.begin += take;
    if (partialLength_ < RecordSize) return;
    partialLength_ = 0;
    Record(partial_.data());
  }
  for (; range.Length() >= RecordSize; range.begin += RecordSize) Record(range.begin);
  partialLength_ = range.Length();
  if (partialLength_ > 0) std::memcpy(partial_.data(), range.begin, partialLength_);
}

void ArrivalTimeParser::End() { target_.End(); }

void ArrivalTimeParser::Record(const std::uint8_t* record) {
  const std::uint32_t count = GetBigEndian32(record);
  const std::uint32_t stamp = GetBigEndian32(record + 4);
  if (stamp < lastStamp_) ++wraps_;
  lastStamp_ = stamp;
  target_.Arrival(total_, count, (std::uint64_t{wraps_} << 32) + stamp);
  total_ += count;
}
