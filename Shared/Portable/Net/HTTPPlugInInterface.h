// A handler's whole view of one request: the request body as a DataReader
// (bounded by its Content-Length), a buffered DataReceiver towards the client,
// the response receiver that HTTPResponse values are sent into, and the
// request's head. Every operation raises HTTPPlugInAbortException once the
// server is stopping, and HTTPPlugInTimeoutException when the client made no
// progress within the time-out. Destroying it flushes the response, drains
// what is left of the body and keeps the connection open only after a
// complete response that the settings and the client allow to be reused.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Net/HTTPHeaderInserter.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/HTTPResponseWriter.h"
#include "Shared/Portable/Net/IPAddress.h"
#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Pipeline/Interruptor.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class HTTPRequestParameters;
struct HTTPServerConfiguration;

// The server is stopping.
class HTTPPlugInAbortException : public NonDumpableDebuggableException {};
// The client made no progress within the time-out.
class HTTPPlugInTimeoutException : public NonDumpableDebuggableException {};

class HTTPPlugInInterface : public DataReader, public DataReceiver, public Interruptor {
public:
  static constexpr std::int64_t DefaultTimeoutMicroseconds = 60'000'000;
  // Bodies left unread beyond this are not drained: the connection is closed.
  static constexpr std::uint64_t DrainLimit = 1'048'576;

  HTTPPlugInInterface(std::shared_ptr<HTTPRequestParameters> request, const HTTPServerConfiguration& configuration,
                      const std::atomic<bool>& stopping);
  HTTPPlugInInterface(const HTTPPlugInInterface&) = delete;
  HTTPPlugInInterface& operator=(const HTTPPlugInInterface&) = delete;
  ~HTTPPlugInInterface() override;

  // The request body.
  void Rewind() override {}
  bool AtEnd() override;
  void ReadSome(MutableData& range) override;

  // Raw bytes towards the client, buffered.
  void Start() override {}
  void Receive(ConstData range) override;
  void End() override { Flush(); }
  // Copies what fits into the buffer, flushing it when full, and advances the
  // range past what was taken.
  void WriteBuffered(ConstData& range);

  void CheckInterrupt() override;

  HTTPResponseReceiver& GetResponseReceiver() noexcept { return inserter_; }
  // The status line is out: no other response can be sent.
  bool HasResponseStarted() const noexcept { return writer_.HasStarted(); }
  // The writer's body receiver once the response started; a discarding one before.
  DataReceiver& GetResponseBodyReceiver();
  const std::shared_ptr<HTTPRequestParameters>& GetRequest() const noexcept { return request_; }
  const IPAddress& GetClientAddress();
  std::uint64_t GetRequestContentLength();
  bool IsSecureConnection() const noexcept;
  // 0 disables the time-out.
  void SetResponseTimeout(std::int64_t microseconds) noexcept { timeout_ = microseconds; }

  // "http{s}://{host}{target}" with the connection's scheme, the first Host
  // value and the request target as received.
  AutoUString<UTF8> GetRequestURL() const;
  // "http{s}://{host}" with the scheme of the server's UseSSLFlag.
  AutoUString<UTF8> GetRequestBaseURL() const;
  // True without Origin and Referer; otherwise the scheme, host and port of
  // Origin (or, without it, of Referer) must equal those of this request.
  bool IsSameOriginRequest() const;
  // 301 to the same target over https on the configured host name.
  HTTPResponse MakeHTTPSRedirect() const;
  // Debug: "({ip}){component}({url}){error}", the URL masked.
  void LogPlugInRequestError(UTF8Ref component, UTF8Ref error) const;

private:
  void Flush();
  void CheckTimeout(std::int64_t now) const;
  void NoteProgress(std::int64_t now) noexcept;
  // Drains what is left of the body within the drain limit; true when all of it was read.
  bool DrainBody();
  bool MayKeepAlive() const;

  std::shared_ptr<HTTPRequestParameters> request_;
  const HTTPServerConfiguration& configuration_;
  const std::atomic<bool>& stopping_;
  std::int64_t lastProgress_;
  std::int64_t timeout_ = DefaultTimeoutMicroseconds;
  std::array<std::uint8_t, 1024> buffer_{};
  std::size_t fill_ = 0;
  HTTPResponseWriter writer_;
  HTTPHeaderMap insertedHeaders_;
  HTTPHeaderInserter inserter_;
  std::uint64_t bodyRead_ = 0;
  std::uint64_t contentLength_ = 0;
};
