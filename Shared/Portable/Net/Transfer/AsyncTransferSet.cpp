#include "Shared/Portable/Net/Transfer/AsyncTransferSet.h"

#include "Shared/Portable/Charsets/CharacterSetResult.h"
#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/TimeZone.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Net/AppendURLPath.h"
#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Net/HTTPRequestParameters.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/HTTPServerLogger.h"
#include "Shared/Portable/Net/SocketSet.h"
#include "Shared/Portable/Net/URLCharsetCoding.h"
#include "Shared/Portable/Net/URLDecoder.h"
#include "Shared/Portable/Net/URLPathIterator.h"
#include "Shared/Portable/Net/Transfer/AsyncHTTPResponseReader.h"
#include "Shared/Portable/Net/Transfer/AsyncTransfer.h"
#include "Shared/Portable/Net/Transfer/LoopNotifier.h"
#include "Shared/Portable/Net/Transfer/DownloadRequestHeaders.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Platform/Clocks.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr std::size_t ServedHeadLinesCapacity = 256;
constexpr UTF8Ref StrictTransportSecurity("Strict-Transport-Security");
constexpr UTF8Ref StrictTransportSecurityValue("max-age=31536000; includeSubDomains");

// A decoded path name that would climb out of its directory or name two.
bool IsForbiddenName(UTF8Ref name) noexcept {
  const std::string_view view = name.View();
  return view == ".." || view.find_first_of("/\\") != std::string_view::npos;
}

bool IsServableFile(const FileLocation& location) {
  FileItem item;
  return item.Probe(location) && !item.IsDirectory();
}

std::string RealPath(const FileLocation& location) {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(location.GetNativePath().c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

// The location with every link resolved, when it lies inside the root.
std::optional<FileLocation> ResolveInside(const FileLocation& root, const FileLocation& location) {
  std::string rootPath = RealPath(root);
  const std::string path = RealPath(location);
  if (rootPath.empty() || path.empty()) return std::nullopt;
  if (!rootPath.ends_with('/')) rootPath.push_back('/');
  if (!path.starts_with(rootPath)) return std::nullopt;
  return FileLocation(UTF8Ref(path));
}

}  // namespace

AutoUString<UTF8> WriteServedHeadLines(const HTTPServerConfiguration& configuration, bool dynamic,
                                       std::int64_t universalTime) {
  AutoUString<UTF8> lines("Server: OrvaneHTTPServer\r\nDate: ");
  lines.Append(FormatDateTimeMicroseconds(universalTime, TimeZone(0)).Ref());
  lines.Append("\r\n");
  if (!configuration.useKeepAlive) lines.Append("Connection: close\r\n");
  if (dynamic) lines.Append("x-orv-sendbackchannel: 1\r\n");
  if (lines.Length() > ServedHeadLinesCapacity) lines.Assign(UTF8Ref(lines.Ref().begin, lines.Ref().begin + ServedHeadLinesCapacity));
  return lines;
}

AsyncTransferSet::AsyncTransferSet(const HTTPServerConfiguration& configuration, HTTPServerLogger& logger,
                                   Clock clock, LoopNotifier* notifier)
    : configuration_(configuration),
      logger_(logger),
      clock_(clock),
      notifier_(notifier),
      counted_(std::make_shared<CountedDownloads>()) {}

AsyncTransferSet::~AsyncTransferSet() = default;

void AsyncTransferSet::Add(std::unique_ptr<AsyncTransfer> transfer) {
  bool first;
  {
    const std::lock_guard<std::mutex> hold(incomingLock_);
    first = incoming_.empty();
    incoming_.push_back(std::move(transfer));
  }
  // Whoever filled the empty list woke the loop already, and the loop takes
  // the whole list at once.
  if (first) NotifyLoop();
}

void AsyncTransferSet::NotifyLoop() noexcept {
  if (notifier_ != nullptr) notifier_->Notify();
}

void AsyncTransferSet::TakeIncoming() {
  const std::lock_guard<std::mutex> hold(incomingLock_);
  for (std::unique_ptr<AsyncTransfer>& transfer : incoming_) transfers_.push_back(std::move(transfer));
  incoming_.clear();
}

bool AsyncTransferSet::Empty() {
  const std::lock_guard<std::mutex> hold(incomingLock_);
  return incoming_.empty() && transfers_.empty();
}

std::uint64_t AsyncTransferSet::CountedDownloadCount() const {
  const std::lock_guard<std::mutex> hold(counted_->lock);
  return counted_->count;
}

std::unique_ptr<AsyncTransfer> AsyncTransferSet::MakeTransfer(std::shared_ptr<HTTPRequestParameters> request,
                                                              std::unique_ptr<AsyncDataReader> reader,
                                                              const DownloadThrottleRequest& throttleRequest) {
  return std::make_unique<AsyncTransfer>(std::move(request), std::move(reader), configuration_, throttleRequest,
                                         logger_, clock_);
}

void AsyncTransferSet::AnswerError(const std::shared_ptr<HTTPRequestParameters>& request, std::int32_t statusCode) {
  // An error answer must go out even when the pacing headers are what is wrong.
  DownloadThrottleRequest throttle;
  try {
    throttle = ReadDownloadThrottleHeaders(request->Headers(), request->ClientAddress());
  } catch (const NotANumeral&) {
  } catch (const NumeralTooLarge&) {
  }
  Answer(request, MakeHTMLErrorResponse(statusCode), throttle);
}

void AsyncTransferSet::SendHTTPResponseToClient(std::shared_ptr<HTTPRequestParameters> request,
                                                const HTTPResponse& response) {
  const DownloadThrottleRequest throttle = ReadDownloadThrottleHeaders(request->Headers(), request->ClientAddress());
  Answer(std::move(request), response, throttle);
}

void AsyncTransferSet::Answer(std::shared_ptr<HTTPRequestParameters> request, const HTTPResponse& response,
                              const DownloadThrottleRequest& throttle) {
  const bool dynamic = configuration_.dynamicThrottleEnabled && throttle.dynamicEnabled;
  const AutoUString<UTF8> lines = WriteServedHeadLines(configuration_, dynamic, GetCurrentUniversalTime());
  HTTPResponse copy = response;
  if (copy.GetHeaders().Find(StrictTransportSecurity).AtEnd())
    copy.AddHeader(StrictTransportSecurity, StrictTransportSecurityValue);
  Add(MakeTransfer(std::move(request), std::make_unique<AsyncHTTPResponseReader>(copy, lines.Ref()), throttle));
}

void AsyncTransferSet::SendFile(std::shared_ptr<HTTPRequestParameters> request, const FileLocation& location) {
  FileItem item;
  if (!item.Probe(location) || item.IsDirectory()) return AnswerError(request, 404);
  auto file = std::make_unique<WindowsPlatform::FileReadingPath>();
  try {
    file->Open(location);
  } catch (const FileNotFoundError&) {
    return AnswerError(request, 404);
  } catch (const DirectoryNotFoundError&) {
    return AnswerError(request, 404);
  } catch (const FilePermissionError&) {
    return AnswerError(request, 403);
  } catch (...) {
    AutoUString<UTF8> line("Error opening ");
    line.Append(location.Path().Ref());
    line.Append(": ");
    line.Append(DescribeCurrentException().Ref());
    logger_.Debug(line.Ref());
    return AnswerError(request, 500);
  }

  const DownloadThrottleRequest throttle = ReadDownloadThrottleHeaders(request->Headers(), request->ClientAddress());
  const std::optional<ByteRange> range = ParseRangeHeader(request->Headers());
  const std::uint64_t size = file->Size();
  if (range && range->first >= size) {
    HTTPResponse unsatisfiable = MakeHTMLErrorResponse(416);
    AutoUString<UTF8> contentRange("bytes */");
    contentRange.Append(FormatDecimalU64(size, 1).Ref());
    unsatisfiable.AddHeader("Content-Range", contentRange.Ref());
    return Answer(request, unsatisfiable, throttle);
  }
  const std::int64_t now = GetCurrentUniversalTime();
  const std::int64_t lastModified = std::min(item.ModificationTime(), now);
  const bool dynamic = configuration_.dynamicThrottleEnabled && throttle.dynamicEnabled;
  const AutoUString<UTF8> lines = WriteServedHeadLines(configuration_, dynamic, now);
  HTTPHeaderMap headers;
  headers.Add(StrictTransportSecurity, StrictTransportSecurityValue);

  std::unique_ptr<AsyncDataReader> reader;
  const ByteRange served = range.value_or(ByteRange{});
  if (configuration_.countedDownloadLimit != 0) {
    {
      const std::lock_guard<std::mutex> hold(counted_->lock);
      if (counted_->count >= configuration_.countedDownloadLimit) {
        reader = nullptr;
      } else {
        ++counted_->count;
        reader = std::make_unique<AsyncCountingHTTPFileReader>(counted_, std::move(file), served, lastModified, headers,
                                                               lines.Ref());
      }
    }
    if (!reader) return AnswerError(request, 503);
  } else {
    reader = std::make_unique<AsyncHTTPFileReader>(std::move(file), served, lastModified, headers, lines.Ref());
  }
  Add(MakeTransfer(std::move(request), std::move(reader), throttle));
}

void AsyncTransferSet::ServeFile(std::shared_ptr<HTTPRequestParameters> request, UTF8Ref urlPath,
                                 const IANANamedTextEncoding& fallbackEncoding) {
  const bool fallbackIsUTF8 = fallbackEncoding == IANANamedTextEncoding(UTF8Ref("utf-8"));
  FileLocation location = configuration_.serverRoot;
  std::int32_t failure = 0;
  try {
    for (URLPathIterator it(urlPath); !it.AtEnd() && failure == 0; it.Next()) {
      const UTF8Ref name = it.Current().Name();
      const AutoUString<UTF8> decoded = URLDecode(name.AsData());
      if (IsForbiddenName(decoded.Ref())) {
        failure = 400;
        break;
      }
      std::optional<FileLocation> next;
      if (CharacterSetResult::ValidateUTF8(decoded.Ref().AsData()).IsSuccess()) {
        try {
          next = AppendURLPath(location, decoded.Ref());
        } catch (const IllegalFileName&) {
        }
      }
      if (!fallbackIsUTF8 && (decoded.Ref().Empty() || !next || !IsServableFile(*next))) {
        const AutoUString<IANANamedTextEncoding> raw(UStringRef<IANANamedTextEncoding>(name.begin, name.end),
                                                     fallbackEncoding);
        const AutoUString<UTF8> converted = URLDecodeToUTF8Substituting(raw);
        if (IsForbiddenName(converted.Ref())) {
          failure = 400;
          break;
        }
        next = AppendURLPath(location, converted.Ref());
      }
      // A name that is neither UTF-8 nor a legal file name names no file.
      if (!next) failure = 404;
      else location = std::move(*next);
    }
  } catch (const IllegalFileName&) {
    failure = 404;
  } catch (const IllegalFileNameReserved&) {
    failure = 404;
  } catch (...) {
    failure = 400;
  }
  if (failure != 0) return AnswerError(request, failure);

  // Links may point anywhere: what is served must really lie inside the root.
  const std::optional<FileLocation> inside = ResolveInside(configuration_.serverRoot, location);
  if (!inside) return AnswerError(request, 404);
  try {
    SendFile(request, *inside);
  } catch (const InvalidRange&) {
    AnswerError(request, 400);
  } catch (const NotANumeral&) {
    AnswerError(request, 400);
  } catch (const NumeralTooLarge&) {
    AnswerError(request, 400);
  }
}

void AsyncTransferSet::AddSockets(SocketSet& sockets) {
  TakeIncoming();
  const std::int64_t now = clock_();
  const TransferShares shares = ComputeTransferShares(configuration_, transfers_.size());
  ThrottleGroupCounts groups;
  for (const std::unique_ptr<AsyncTransfer>& transfer : transfers_) {
    const UTF8Ref group = transfer->ThrottleRequest().throttleGroup.Ref();
    if (!group.Empty()) ++groups[group.ToStdString()];
  }
  for (const std::unique_ptr<AsyncTransfer>& transfer : transfers_) {
    transfer->SetRates(shares, groups);
    if (transfer->IsDynamic()) sockets.AddRead(transfer->Socket());
    if (transfer->ReadyToSend(now)) sockets.AddWrite(transfer->Socket());
  }
}

void AsyncTransferSet::Pump(const SocketSet& sockets, std::int64_t now) {
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    AsyncTransfer& transfer = **it;
    try {
      const int socket = transfer.Socket();
      if (transfer.IsDynamic() &&
          (sockets.IsReadable(socket) || transfer.Request().Connection().HasPendingTLSBytes()))
        transfer.ReadBackChannel();
      if (!transfer.IsClosed() && sockets.IsWritable(socket)) transfer.Send(now);
      if (!transfer.IsClosed()) transfer.CheckTimeout(now);
    } catch (...) {
      AutoUString<UTF8> line("PumpSockets write error with client ");
      line.Append(FormatIPAddress(transfer.Request().ClientAddress()).Ref());
      line.Append(": ");
      line.Append(DescribeCurrentException().Ref());
      logger_.Debug(line.Ref());
      transfer.Abort();
    }
    if (transfer.IsClosed())
      it = transfers_.erase(it);
    else
      ++it;
  }
}

void AsyncTransferSet::AbortAll() {
  // A response cut short leaves its connection unusable for a next request:
  // each is shut down, whoever else still holds the request.
  {
    const std::lock_guard<std::mutex> hold(incomingLock_);
    for (const auto& transfer : incoming_) transfer->Abort();
    incoming_.clear();
  }
  for (const auto& transfer : transfers_) transfer->Abort();
  transfers_.clear();
}
