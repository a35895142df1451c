#include "Shared/Portable/Net/Transfer/AsyncTransfer.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Net/HTTPRequestParameters.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/HTTPServerLogger.h"
#include "Shared/Portable/Net/Transfer/AsyncDataReader.h"
#include "Shared/Portable/Net/Transfer/ThrottleRates.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Writes may go this much before the throttle's time: the loop wakes only
// every 10 ms.
constexpr std::int64_t EarlySend = 15'000;
constexpr std::size_t BackChannelRead = 1024;

double Unlimited() noexcept { return RateOf(std::numeric_limits<std::uint64_t>::max(), 1'000'000); }

double RateOrUnlimited(std::uint64_t bytesPerSecond) noexcept {
  return bytesPerSecond == 0 ? Unlimited() : RateOf(bytesPerSecond, 1'000'000);
}

// The server's share bounds what a request asks for; without one the request holds.
std::uint64_t Combine(std::uint64_t serverShare, std::uint64_t requested) noexcept {
  return serverShare == 0 ? requested : std::min(serverShare, requested);
}

std::uint64_t Share(std::int64_t kilobytesPerSecond, std::uint64_t transfers) noexcept {
  if (kilobytesPerSecond <= 0) return 0;
  const std::uint64_t total = static_cast<std::uint64_t>(kilobytesPerSecond) * 1024;
  return std::max<std::uint64_t>(total / std::max<std::uint64_t>(transfers, 1), 1);
}

}  // namespace

TransferShares ComputeTransferShares(const HTTPServerConfiguration& configuration, std::uint64_t transfers) {
  TransferShares shares;
  shares.staticBytesPerSecond = Share(configuration.throttleKBPS, transfers);
  shares.dynamicMaxBytesPerSecond = Share(configuration.dynamicThrottleMaxKBPS, transfers);
  shares.dynamicMinBytesPerSecond = Share(configuration.dynamicThrottleMinKBPS, transfers);
  shares.percentage = configuration.dynamicThrottlePercentage / static_cast<double>(std::max<std::uint64_t>(transfers, 1));
  return shares;
}

AsyncTransfer::AsyncTransfer(std::shared_ptr<HTTPRequestParameters> request, std::unique_ptr<AsyncDataReader> reader,
                             const HTTPServerConfiguration& configuration,
                             const DownloadThrottleRequest& throttleRequest, HTTPServerLogger& logger, Clock clock)
    : request_(std::move(request)),
      reader_(std::move(reader)),
      writer_(request_->Connection()),
      configuration_(configuration),
      logger_(logger),
      throttleRequest_(throttleRequest),
      pacing_(clock),
      lastActivity_(clock()) {
  pacing_.Throttle().Start();
  pacing_.Start();
}

AsyncTransfer::~AsyncTransfer() = default;

int AsyncTransfer::Socket() const noexcept { return request_->Connection().Socket(); }

bool AsyncTransfer::IsDynamic() const noexcept {
  return configuration_.dynamicThrottleEnabled && throttleRequest_.dynamicEnabled;
}

void AsyncTransfer::SetRates(const TransferShares& shares, const ThrottleGroupCounts& groups) {
  std::uint64_t staticRate = shares.staticBytesPerSecond;
  const std::uint64_t asked = static_cast<std::uint64_t>(throttleRequest_.bytesPerSecond);
  if (asked != 0) {
    std::uint64_t rate = asked;
    if (!throttleRequest_.throttleGroup.Ref().Empty()) {
      const auto group = groups.find(throttleRequest_.throttleGroup.Ref().ToStdString());
      const std::uint64_t members = group == groups.end() ? 1 : std::max<std::uint64_t>(group->second, 1);
      rate = std::max<std::uint64_t>(rate / members, 1);
    }
    staticRate = Combine(staticRate, rate);
  }
  std::uint64_t dynamicMax = shares.dynamicMaxBytesPerSecond;
  if (throttleRequest_.dynamicMaxBytesPerSecond != 0)
    dynamicMax = Combine(dynamicMax, static_cast<std::uint64_t>(throttleRequest_.dynamicMaxBytesPerSecond));
  std::uint64_t dynamicMin = shares.dynamicMinBytesPerSecond;
  if (throttleRequest_.dynamicMinBytesPerSecond != 0)
    dynamicMin = Combine(dynamicMin, static_cast<std::uint64_t>(throttleRequest_.dynamicMinBytesPerSecond));
  double percentage = shares.percentage;
  if (throttleRequest_.dynamicPercentage != 0) {
    const double askedShare = throttleRequest_.dynamicPercentage / 100.0;
    if (percentage == 0 || percentage > askedShare) percentage = askedShare;
  }

  const bool dynamic = IsDynamic();
  pacing_.Throttle().SetDecayEnabled(dynamic);
  if (dynamic) {
    pacing_.Policy().SetMaxRate(RateOrUnlimited(dynamicMax));
    pacing_.Throttle().SetMinimumRate(RateOf(dynamicMin, 1'000'000));
    pacing_.Policy().SetBandwidthShare(percentage <= 0 || percentage > 1 ? 1.0 : percentage);
  } else {
    pacing_.Policy().SetMaxRate(RateOrUnlimited(staticRate));
  }
}

bool AsyncTransfer::ReadyToSend(std::int64_t now) {
  TimeDebtDataThrottle& throttle = pacing_.Throttle();
  if (now + EarlySend >= throttle.NextSendTime() && throttle.Allowance() != 0) return !reader_->AtEnd();
  // Held back by its own pacing, not by the client: no time-out.
  lastActivity_ = now;
  return false;
}

void AsyncTransfer::Send(std::int64_t now) {
  TimeDebtDataThrottle& throttle = pacing_.Throttle();
  const std::uint64_t offered = throttle.Allowance();
  const std::uint64_t sent = reader_->ReadInto(writer_, offered);
  throttle.Account(now, sent, offered);
  if (sent > 0) {
    bytesSent_ += sent;
    lastActivity_ = now;
  }
  if (reader_->AtEnd() && !IsDynamic()) Close();
}

void AsyncTransfer::ReadBackChannel() {
  std::array<std::uint8_t, BackChannelRead> bytes{};
  MutableData room(bytes.data(), bytes.size());
  const std::size_t read = request_->Connection().Read(room);
  pacing_.Receive(ConstData(bytes.data(), read));
  if (reader_->AtEnd() && pacing_.Policy().Acknowledged() >= bytesSent_) Close();
}

void AsyncTransfer::CheckTimeout(std::int64_t now) {
  if (now - lastActivity_ > configuration_.writeTimeOutMicroseconds) Close();
}

bool AsyncTransfer::IsComplete() {
  return reader_->AtEnd() && (!IsDynamic() || pacing_.Policy().Acknowledged() >= bytesSent_);
}

void AsyncTransfer::Close() {
  if (closed_) return;
  closed_ = true;
  pacing_.Throttle().End();
  pacing_.End();
  AutoUString<UTF8> line("Closing HTTP connection on ");
  line.Append(FormatIPAddress(request_->ClientAddress()).Ref());
  logger_.Debug(line.Ref());
  // A connection is reused only when it is clean: the whole response went out
  // and no back-channel bytes can still arrive where the next request belongs.
  const bool reusable = configuration_.useKeepAlive &&
                        !EqualsIgnoringCase(request_->Headers().FindFirst("Connection"), "Close") &&
                        request_->Method() == UTF8Ref("GET") && IsComplete();
  if (!reusable) request_->Connection().Close();
}

void AsyncTransfer::Abort() noexcept {
  closed_ = true;
  request_->Connection().Close();
}
