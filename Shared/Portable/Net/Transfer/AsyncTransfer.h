// One response being streamed to its client by the server's socket loop: the
// reader that produces the whole message, the writer over the connection, and
// the pacing (throttle, dynamic policy, back-channel parser) that the request
// asked for within the server's limits. Used only by the loop thread.
#pragma once

#include "Shared/Portable/Net/Transfer/ArrivalTimeMaker.h"
#include "Shared/Portable/Net/Transfer/AsyncSocketWriter.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequestOptions.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class AsyncDataReader;
class HTTPRequestParameters;
class HTTPServerLogger;
struct HTTPServerConfiguration;

// The server-wide limits as one transfer's share of them; a 0 rate is no limit.
struct TransferShares {
  std::uint64_t dynamicMaxBytesPerSecond = 0;
  std::uint64_t dynamicMinBytesPerSecond = 0;
  double percentage = 0;  // fraction of the measured bandwidth; 0: none
  std::uint64_t staticBytesPerSecond = 0;
};

// The settings' limits divided among `transfers` transfers in progress;
// every non-zero rate stays at least 1 byte per second.
TransferShares ComputeTransferShares(const HTTPServerConfiguration& configuration, std::uint64_t transfers);

// The number of transfers in each non-empty throttle group.
using ThrottleGroupCounts = std::map<std::string, std::uint64_t>;

class AsyncTransfer {
public:
  using Clock = std::int64_t (*)() noexcept;

  // Starts the pacing at once. Settings and logger must outlive the transfer.
  AsyncTransfer(std::shared_ptr<HTTPRequestParameters> request, std::unique_ptr<AsyncDataReader> reader,
                const HTTPServerConfiguration& configuration, const DownloadThrottleRequest& throttleRequest,
                HTTPServerLogger& logger, Clock clock = GetMonotonicTime);
  ~AsyncTransfer();
  AsyncTransfer(const AsyncTransfer&) = delete;
  AsyncTransfer& operator=(const AsyncTransfer&) = delete;

  // Applies the request's pacing within the server's shares.
  void SetRates(const TransferShares& shares, const ThrottleGroupCounts& groups);
  // Paced by the client's arrival reports: the server allows it and the
  // request asked for it.
  bool IsDynamic() const noexcept;
  // The throttle allows a write now (up to 15 ms early) and bytes remain.
  bool ReadyToSend(std::int64_t now);
  void Send(std::int64_t now);
  // Reads arrival reports; a closed connection raises SocketClosedError.
  void ReadBackChannel();
  void CheckTimeout(std::int64_t now);
  // Ends the pacing and, unless the connection can carry the client's next
  // request, shuts it down. Only the first call acts.
  void Close();
  // Shuts the connection down whatever its state: after a failure.
  void Abort() noexcept;

  bool IsClosed() const noexcept { return closed_; }
  int Socket() const noexcept;
  const HTTPRequestParameters& Request() const noexcept { return *request_; }
  const DownloadThrottleRequest& ThrottleRequest() const noexcept { return throttleRequest_; }
  ArrivalTimeMaker& Pacing() noexcept { return pacing_; }
  std::uint64_t BytesSent() const noexcept { return bytesSent_; }

private:
  // Every byte went out and, when paced dynamically, was reported back.
  bool IsComplete();

  std::shared_ptr<HTTPRequestParameters> request_;
  std::unique_ptr<AsyncDataReader> reader_;
  AsyncSocketWriter writer_;
  const HTTPServerConfiguration& configuration_;
  HTTPServerLogger& logger_;
  DownloadThrottleRequest throttleRequest_;
  ArrivalTimeMaker pacing_;
  std::uint64_t bytesSent_ = 0;
  std::int64_t lastActivity_;
  bool closed_ = false;
};
