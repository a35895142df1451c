#include "Shared/Portable/Zendrel/HTTP/HTTPRequester.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Exceptions/CurrentExceptionMessage.h"
#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Net/HTTPResponseMaker.h"
#include "Shared/Portable/Net/HTTPResponseReceiver.h"
#include "Shared/Portable/Net/URLCharacterSets.h"
#include "Shared/Portable/Net/URLEncoder.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Net/URLPathEditing.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequestOptions.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequestSender.h"
#include "Shared/Portable/Zendrel/HTTP/UnexpectedHTTPResponse.h"

#include <mutex>
#include <set>
#include <string>

namespace {

constexpr std::int64_t HTTPSFailureMemoryLifetime = 3'600'000'000;  // microseconds

struct HTTPSFailureMemory {
  std::mutex lock;
  std::set<std::string> segments;
  std::int64_t lastEmptied = 0;
  bool everEmptied = false;
};

HTTPSFailureMemory& GetHTTPSFailureMemory() {
  static HTTPSFailureMemory memory;
  return memory;
}

UTF8Ref LastPathSegment(UTF8Ref url) {
  const URLInfo info(url);
  if (!info.HasPath()) return {};
  const std::string_view path = info.GetPath().View();
  const std::size_t slash = path.rfind('/');
  return UTF8Ref(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool HasHTTPSScheme(UTF8Ref url) {
  const URLInfo info(url);
  return info.HasScheme() && EqualsIgnoringCase(info.GetScheme(), UTF8Ref("https"));
}

void SendRequestHeader(HTTPRequestReceiver& request, UTF8Ref name, UTF8Ref value) {
  DataReceiver::ReceiveAll(request.StartHeader(name), value.AsData());
  request.EndHeader();
}

}  // namespace

bool NoteHTTPSFailure(UTF8Ref lastPathSegment, std::int64_t monotonicNow) {
  if (lastPathSegment.Empty()) return false;
  HTTPSFailureMemory& memory = GetHTTPSFailureMemory();
  const std::lock_guard hold(memory.lock);
  if (!memory.everEmptied || monotonicNow - memory.lastEmptied > HTTPSFailureMemoryLifetime) {
    memory.segments.clear();
    memory.lastEmptied = monotonicNow;
    memory.everEmptied = true;
  }
  return memory.segments.insert(lastPathSegment.ToStdString()).second;
}

void HTTPRequester::Request(UTF8Ref method, UTF8Ref url, HTTPResponseReceiver& receiver, DataReader& body,
                            std::uint64_t length, const HTTPHeaderMap& headers, void*, std::uint8_t,
                            std::uint8_t, const HTTPRequestOptions& options) {
  HTTPRequestSender sender(options);
  sender.StartRequest(method, url);
  for (auto position = headers.Begin(); !position.AtEnd(); position.Next())
    SendRequestHeader(sender, position.Name(), position.Value());
  WriteDownloadThrottleHeaders(sender, options.throttle);
  // The sender adds the default content type only when no header named one.
  DataReader::CopyTo(body, sender.StartBody(length));
  sender.EndRequest();
  sender.SendTo(receiver);
}

void HTTPRequester::Send(UTF8Ref method, UTF8Ref url, HTTPResponseReceiver& receiver, DataReader& body,
                         std::uint64_t length, const HTTPHeaderMap& headers, void* relayArgument,
                         std::uint8_t relayFlag1, std::uint8_t relayFlag2, const HTTPRequestOptions& options) {
  const std::uint32_t mode = options.httpsMode;
  const bool useHTTPS = mode == 1 || mode == 2;
  const AutoUString<UTF8> httpsURL = WithHTTPSScheme(url, useHTTPS);
  if (mode != 2 || HasHTTPSScheme(url)) {
    Request(method, httpsURL.Ref(), receiver, body, length, headers, relayArgument, relayFlag1, relayFlag2, options);
    return;
  }
  try {
    Request(method, httpsURL.Ref(), receiver, body, length, headers, relayArgument, relayFlag1, relayFlag2, options);
    return;
  } catch (...) {
    const std::string message = CurrentExceptionMessage();
    const bool news = NoteHTTPSFailure(LastPathSegment(url), GetMonotonicTime());
    const UTF8Ref category = news ? UTF8Ref("critical") : UTF8Ref("debug");
    if (IsLogCategoryEnabled(category))
      LogLine(category) << "HTTPS failure on {" << httpsURL.Ref() << "}; Message {" << UTF8Ref(message)
                        << "}; retrying using HTTP";
  }
  Request(method, url, receiver, body, length, headers, relayArgument, relayFlag1, relayFlag2, options);
}

void HTTPRequester::Get(UTF8Ref url, HTTPResponseReceiver& receiver, const HTTPHeaderMap& headers,
                        void* relayArgument, std::uint8_t relayFlag1, std::uint8_t relayFlag2,
                        const HTTPRequestOptions& options) {
  ConstDataReader empty{ConstData()};
  Send(UTF8Ref("GET"), url, receiver, empty, 0, headers, relayArgument, relayFlag1, relayFlag2, options);
}

HTTPResponse HTTPRequester::GetResponse(UTF8Ref url, std::uint8_t relayFlag1, const HTTPHeaderMap& headers,
                                        const HTTPRequestOptions& options) {
  ConstDataReader empty{ConstData()};
  return SendExpecting200(UTF8Ref("GET"), url, empty, 0, headers, nullptr, relayFlag1, options);
}

HTTPResponse HTTPRequester::PostFile(UTF8Ref url, const FileLocation& file, const HTTPHeaderMap& headers,
                                     const HTTPRequestOptions& options) {
  WindowsPlatform::FileReadingPath path(file);
  FileReader reader(path);
  return SendExpecting200(UTF8Ref("POST"), url, reader, path.Size(), headers, nullptr, 0, options);
}

HTTPResponse HTTPRequester::PostData(UTF8Ref url, ConstData data, const HTTPHeaderMap& headers,
                                     void* relayArgument, std::uint8_t relayFlag1,
                                     const HTTPRequestOptions& options) {
  ConstDataReader reader(data);
  return SendExpecting200(UTF8Ref("POST"), url, reader, data.Length(), headers, relayArgument, relayFlag1,
                          options);
}

void HTTPRequester::PostDataTo(UTF8Ref url, ConstData data, HTTPResponseReceiver& receiver,
                               const HTTPHeaderMap& headers, void* relayArgument) {
  const HTTPRequestOptions options;
  ConstDataReader reader(data);
  Send(UTF8Ref("POST"), url, receiver, reader, data.Length(), headers, relayArgument, 0, 1, options);
}

HTTPResponse HTTPRequester::SendExpecting200(UTF8Ref method, UTF8Ref url, DataReader& body, std::uint64_t length,
                                             const HTTPHeaderMap& headers, void* relayArgument,
                                             std::uint8_t relayFlag1, const HTTPRequestOptions& options) {
  HTTPResponse response;
  HTTP200ResponseReceiver check;
  HTTPResponseMaker maker(response);
  maker.SetTargets(check, response);
  Send(method, url, maker, body, length, headers, relayArgument, relayFlag1, 1, options);
  return response;
}

void WriteDownloadThrottleHeaders(HTTPRequestReceiver& request, const DownloadThrottleRequest& throttle) {
  CheckHTTPHeaderText(throttle.throttleGroup.Ref());
  if (throttle.bytesPerSecond != 0) {
    SendRequestHeader(request, UTF8Ref("x-orv-download-bytespersecond"),
                      UTF8Ref(std::to_string(throttle.bytesPerSecond)));
    if (!throttle.throttleGroup.Empty())
      SendRequestHeader(request, UTF8Ref("x-orv-download-throttlegroup"), throttle.throttleGroup.Ref());
  }
  if (throttle.dynamicEnabled) {
    SendRequestHeader(request, UTF8Ref("x-orv-dynamic-enabled"), UTF8Ref("1"));
    SendRequestHeader(request, UTF8Ref("x-orv-dynamic-maxbytespersecond"),
                      UTF8Ref(std::to_string(throttle.dynamicMaxBytesPerSecond)));
    SendRequestHeader(request, UTF8Ref("x-orv-dynamic-minbytespersecond"),
                      UTF8Ref(std::to_string(throttle.dynamicMinBytesPerSecond)));
    SendRequestHeader(request, UTF8Ref("x-orv-dynamic-percentage"),
                      UTF8Ref(std::to_string(static_cast<unsigned>(throttle.dynamicPercentage))));
  }
}

AutoUString<UTF8> MakeProxyCredentialText(UTF8Ref user, UTF8Ref password, UTF8Ref server) {
  AutoUString<UTF8> text = URLEncode(user.AsData(), URLUnreservedSet());
  text.Append(UTF8Ref(":"));
  text.Append(URLEncode(password.AsData(), URLUnreservedSet()).Ref());
  text.Append(UTF8Ref("@"));
  text.Append(server);
  return text;
}
