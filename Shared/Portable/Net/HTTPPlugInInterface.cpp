#include "Shared/Portable/Net/HTTPPlugInInterface.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Net/HTTPRequestParameters.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/MaskURLForLog.h"
#include "Shared/Portable/Net/SocketError.h"
#include "Shared/Portable/Net/SocketSet.h"
#include "Shared/Portable/Net/URLBuilder.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"
#include "Shared/Portable/Platform/Clocks.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int64_t WaitSliceMicroseconds = 10'000;

AutoUString<UTF8> SchemeAndHost(bool secure, UTF8Ref host) {
  AutoUString<UTF8> text(secure ? UTF8Ref("https://") : UTF8Ref("http://"));
  text.Append(host);
  return text;
}

// A Host value that names only a host and maybe a port, nothing a URL could
// be bent by.
bool IsPlainAuthority(UTF8Ref host) noexcept {
  if (host.Empty()) return false;
  return std::all_of(host.begin, host.end, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == ':' || c == '[' || c == ']';
  });
}

}  // namespace

HTTPPlugInInterface::HTTPPlugInInterface(std::shared_ptr<HTTPRequestParameters> request,
                                         const HTTPServerConfiguration& configuration,
                                         const std::atomic<bool>& stopping)
    : request_(std::move(request)),
      configuration_(configuration),
      stopping_(stopping),
      lastProgress_(GetMonotonicTime()),
      inserter_(writer_, insertedHeaders_) {
  writer_.SetOutput(this);
  contentLength_ = GetContentLength(request_->Headers());
}

HTTPPlugInInterface::~HTTPPlugInInterface() {
  try {
    Flush();
  } catch (...) {
    // The response is lost; the connection is closed below.
  }
  bool drained = false;
  try {
    drained = DrainBody();
  } catch (...) {
  }
  if (!drained || !MayKeepAlive()) request_->Connection().Close();
}

bool HTTPPlugInInterface::DrainBody() {
  if (contentLength_ - bodyRead_ > DrainLimit) return false;
  DataReader::CopyTo(*this, GetIgnoreDataReceiver());
  return bodyRead_ == contentLength_;
}

bool HTTPPlugInInterface::MayKeepAlive() const {
  if (!configuration_.useKeepAlive || !writer_.HasStarted() || !writer_.IsComplete()) return false;
  return !EqualsIgnoringCase(request_->Headers().FindFirst(UTF8Ref("Connection")), UTF8Ref("Close"));
}

void HTTPPlugInInterface::CheckInterrupt() {
  if (stopping_.load(std::memory_order_relaxed)) throw HTTPPlugInAbortException();
}

void HTTPPlugInInterface::CheckTimeout(std::int64_t now) const {
  if (timeout_ != 0 && now - lastProgress_ > timeout_) throw HTTPPlugInTimeoutException();
}

void HTTPPlugInInterface::NoteProgress(std::int64_t now) noexcept {
  if (timeout_ != 0) lastProgress_ = now;
}

bool HTTPPlugInInterface::AtEnd() {
  CheckInterrupt();
  return bodyRead_ >= contentLength_;
}

void HTTPPlugInInterface::ReadSome(MutableData& range) {
  CheckInterrupt();
  // Never past the body: what follows it belongs to the next request.
  const std::uint64_t remaining = contentLength_ - bodyRead_;
  MutableData window(range.begin, range.begin + static_cast<std::size_t>(std::min<std::uint64_t>(range.Length(), remaining)));
  const std::uint8_t* const start = window.begin;
  request_->TakeCarriedOver(window);
  if (!window.Empty()) {
    ClientConnection& connection = request_->Connection();
    if (connection.HasPendingTLSBytes() || WaitReadable(connection.Socket(), WaitSliceMicroseconds)) {
      if (connection.Read(window) != 0) NoteProgress(GetMonotonicTime());
    } else {
      CheckTimeout(GetMonotonicTime());
    }
  }
  const auto count = static_cast<std::size_t>(window.begin - start);
  bodyRead_ += count;
  range.begin += count;
}

void HTTPPlugInInterface::Receive(ConstData range) {
  while (!range.Empty()) WriteBuffered(range);
}

void HTTPPlugInInterface::WriteBuffered(ConstData& range) {
  CheckInterrupt();
  const std::size_t count = std::min(range.Length(), buffer_.size() - fill_);
  std::memcpy(buffer_.data() + fill_, range.begin, count);
  fill_ += count;
  range.begin += count;
  if (fill_ == buffer_.size()) Flush();
}

void HTTPPlugInInterface::Flush() {
  ConstData pending(buffer_.data(), buffer_.data() + fill_);
  ClientConnection& connection = request_->Connection();
  while (!pending.Empty()) {
    CheckInterrupt();
    if (!connection.IsOpen()) throw SocketClosedError();
    if (WaitWritable(connection.Socket(), WaitSliceMicroseconds))
      connection.Write(pending);
    else
      CheckTimeout(GetMonotonicTime());
  }
  NoteProgress(GetMonotonicTime());
  fill_ = 0;
}

DataReceiver& HTTPPlugInInterface::GetResponseBodyReceiver() {
  if (writer_.HasStarted()) return writer_.GetBodyReceiver();
  return GetIgnoreDataReceiver();
}

const IPAddress& HTTPPlugInInterface::GetClientAddress() {
  CheckInterrupt();
  return request_->ClientAddress();
}

std::uint64_t HTTPPlugInInterface::GetRequestContentLength() {
  CheckInterrupt();
  return contentLength_;
}

bool HTTPPlugInInterface::IsSecureConnection() const noexcept {
  return request_->Connection().TLSSession() != nullptr;
}

AutoUString<UTF8> HTTPPlugInInterface::GetRequestURL() const {
  AutoUString<UTF8> url = SchemeAndHost(IsSecureConnection(), request_->Headers().FindFirst(UTF8Ref("Host")));
  url.Append(request_->URL());
  return url;
}

AutoUString<UTF8> HTTPPlugInInterface::GetRequestBaseURL() const {
  return SchemeAndHost(configuration_.useTLS, request_->Headers().FindFirst(UTF8Ref("Host")));
}

bool HTTPPlugInInterface::IsSameOriginRequest() const {
  const HTTPHeaderMap& headers = request_->Headers();
  UTF8Ref source = headers.FindFirst(UTF8Ref("Origin"));
  if (source.Empty()) source = headers.FindFirst(UTF8Ref("Referer"));
  if (source.Empty()) return true;
  const UTF8Ref host = headers.FindFirst(UTF8Ref("Host"));
  const URLInfo origin(source);
  if (host.Empty() || !origin.HasScheme() || !origin.HasAuthority() || origin.HasUserInfo()) return false;
  const UTF8Ref scheme = IsSecureConnection() ? UTF8Ref("https") : UTF8Ref("http");
  // Host names compare without case; a port must be written the same way in both.
  return EqualsIgnoringCase(origin.GetScheme(), scheme) && EqualsIgnoringCase(origin.GetAuthority(), host);
}

HTTPResponse HTTPPlugInInterface::MakeHTTPSRedirect() const {
  HTTPResponse response = MakeHTMLErrorResponse(301);
  URLBuilder builder(URLInfo(GetRequestURL().Ref()));
  builder.SetScheme(UTF8Ref("https"));
  const UTF8Ref host = request_->Headers().FindFirst(UTF8Ref("Host"));
  builder.SetAuthority(!configuration_.hostName.Empty() ? configuration_.hostName.Ref()
                       : IsPlainAuthority(host)         ? host
                                                        : UTF8Ref("localhost"));
  response.AddHeader(UTF8Ref("Location"), builder.GetURL().Ref());
  return response;
}

void HTTPPlugInInterface::LogPlugInRequestError(UTF8Ref component, UTF8Ref error) const {
  if (!IsLogCategoryEnabled("debug")) return;
  const AutoUString<UTF8> url = MaskURLForLog(URLInfo(request_->URL()));
  LogLine("debug") << "(" << FormatIPAddress(request_->ClientAddress()).Ref() << ")" << component << "(" << url.Ref()
                   << ")" << error;
}
