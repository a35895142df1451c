// The responses an HTTP server streams from its socket loop without a thread
// each: files (with byte ranges) and prepared responses, each an
// AsyncTransfer paced within the server's limits, which are shared among the
// transfers in progress. Request threads may hand over transfers at any time
// (each hand-over wakes the loop through the notifier, when there is one);
// AddSockets, Pump and AbortAll run on the loop thread only.
#pragma once

#include "Shared/Portable/Net/Transfer/AsyncHTTPFileReader.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

class AsyncTransfer;
class FileLocation;
class LoopNotifier;
class HTTPRequestParameters;
class HTTPResponse;
class HTTPServerLogger;
class SocketSet;
struct DownloadThrottleRequest;
struct HTTPServerConfiguration;
struct IANANamedTextEncoding;

// The head lines every served response carries right after its status line:
// "Server", "Date", "Connection: close" without keep-alive, and
// "x-orv-sendbackchannel: 1" when the transfer will be paced dynamically. At
// most 256 bytes.
AutoUString<UTF8> WriteServedHeadLines(const HTTPServerConfiguration& configuration, bool dynamic,
                                       std::int64_t universalTime);

class AsyncTransferSet {
public:
  using Clock = std::int64_t (*)() noexcept;

  // Settings, logger and notifier must outlive the set.
  AsyncTransferSet(const HTTPServerConfiguration& configuration, HTTPServerLogger& logger,
                   Clock clock = GetMonotonicTime, LoopNotifier* notifier = nullptr);
  ~AsyncTransferSet();
  AsyncTransferSet(const AsyncTransferSet&) = delete;
  AsyncTransferSet& operator=(const AsyncTransferSet&) = delete;

  // Serves the file with the request's range and pacing; errors are answered
  // (404 missing or a directory, 403 denied, 416 a range past the end, 503
  // at the counted-download limit, 500 otherwise). A malformed range or
  // pacing header raises to the caller (InvalidRange, NotANumeral).
  void SendFile(std::shared_ptr<HTTPRequestParameters> request, const FileLocation& location);
  // Maps a URL path onto a file under the server root and serves it. A path
  // that names ".." or holds an encoded separator answers 400, one that
  // leaves the root through a link 404. Names that are not UTF-8 are read in
  // the fallback encoding.
  void ServeFile(std::shared_ptr<HTTPRequestParameters> request, UTF8Ref urlPath,
                 const IANANamedTextEncoding& fallbackEncoding);
  void SendHTTPResponseToClient(std::shared_ptr<HTTPRequestParameters> request, const HTTPResponse& response);

  // Shares the limits among the transfers and adds the sockets they wait on.
  void AddSockets(SocketSet& sockets);
  // Reads back channels, writes and ends transfers as the wait found them;
  // a failure ends only its own transfer.
  void Pump(const SocketSet& sockets, std::int64_t now);
  // Ends every transfer, shutting its connection down: a response cut short
  // cannot carry the client's next request.
  void AbortAll();
  // Wakes the loop thread; request threads call it once they let go of their
  // request, so that its connection is taken back at once.
  void NotifyLoop() noexcept;

  bool Empty();
  // Counted file downloads being served.
  std::uint64_t CountedDownloadCount() const;

private:
  void Add(std::unique_ptr<AsyncTransfer> transfer);
  // Moves the transfers handed over by request threads into the loop's list.
  void TakeIncoming();
  std::unique_ptr<AsyncTransfer> MakeTransfer(std::shared_ptr<HTTPRequestParameters> request,
                                              std::unique_ptr<AsyncDataReader> reader,
                                              const DownloadThrottleRequest& throttleRequest);
  void AnswerError(const std::shared_ptr<HTTPRequestParameters>& request, std::int32_t statusCode);
  void Answer(std::shared_ptr<HTTPRequestParameters> request, const HTTPResponse& response,
              const DownloadThrottleRequest& throttle);

  const HTTPServerConfiguration& configuration_;
  HTTPServerLogger& logger_;
  Clock clock_;
  LoopNotifier* notifier_;
  std::shared_ptr<CountedDownloads> counted_;
  std::mutex incomingLock_;
  std::vector<std::unique_ptr<AsyncTransfer>> incoming_;
  std::list<std::unique_ptr<AsyncTransfer>> transfers_;
};
