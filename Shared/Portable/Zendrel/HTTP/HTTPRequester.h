// What the rest of the system calls to make an HTTP request. Send applies the
// HTTPS policy of the options (httpsMode 1: HTTPS only; 2: HTTPS first, then
// once more over the URL as given) and calls Request, which a relay replaces
// with its own transfer; the base runs the request through a fresh
// HTTPRequestSender. The convenience operations that return an HTTPResponse
// raise UnexpectedHTTPResponse for every status other than 200.
#pragma once

#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

class DataReader;
class FileLocation;
class HTTPRequestReceiver;
class HTTPResponseReceiver;
struct DownloadThrottleRequest;
struct HTTPRequestOptions;

class HTTPRequester {
public:
  virtual ~HTTPRequester() = default;

  // The relay argument and both relay flags are for a relay's requester;
  // the base ignores them.
  virtual void Request(UTF8Ref method, UTF8Ref url, HTTPResponseReceiver& receiver, DataReader& body,
                       std::uint64_t length, const HTTPHeaderMap& headers, void* relayArgument,
                       std::uint8_t relayFlag1, std::uint8_t relayFlag2, const HTTPRequestOptions& options);

  // The HTTPS policy, then Request. The second attempt of mode 2 reuses the
  // receiver and the body as they are: a caller whose receiver may have seen
  // part of a response must expect both.
  void Send(UTF8Ref method, UTF8Ref url, HTTPResponseReceiver& receiver, DataReader& body, std::uint64_t length,
            const HTTPHeaderMap& headers, void* relayArgument, std::uint8_t relayFlag1, std::uint8_t relayFlag2,
            const HTTPRequestOptions& options);

  void Get(UTF8Ref url, HTTPResponseReceiver& receiver, const HTTPHeaderMap& headers, void* relayArgument,
           std::uint8_t relayFlag1, std::uint8_t relayFlag2, const HTTPRequestOptions& options);
  HTTPResponse GetResponse(UTF8Ref url, std::uint8_t relayFlag1, const HTTPHeaderMap& headers,
                           const HTTPRequestOptions& options);
  HTTPResponse PostFile(UTF8Ref url, const FileLocation& file, const HTTPHeaderMap& headers,
                        const HTTPRequestOptions& options);
  HTTPResponse PostData(UTF8Ref url, ConstData data, const HTTPHeaderMap& headers, void* relayArgument,
                        std::uint8_t relayFlag1, const HTTPRequestOptions& options);
  // With default options made for the call.
  void PostDataTo(UTF8Ref url, ConstData data, HTTPResponseReceiver& receiver, const HTTPHeaderMap& headers,
                  void* relayArgument);

private:
  HTTPResponse SendExpecting200(UTF8Ref method, UTF8Ref url, DataReader& body, std::uint64_t length,
                                const HTTPHeaderMap& headers, void* relayArgument, std::uint8_t relayFlag1,
                                const HTTPRequestOptions& options);
};

// Whether a failed HTTPS attempt for this last path segment is news: true for
// a segment not seen since the memory was last emptied (it is emptied when
// more than an hour has passed), false for a repeat or an empty segment. Send
// logs news at "critical" and repeats at "debug".
bool NoteHTTPSFailure(UTF8Ref lastPathSegment, std::int64_t monotonicNow);

// The request headers that ask the server to pace a download. A throttle
// group holding CR, LF or NUL raises HTTPHeaderTextInvalid before anything
// is sent.
void WriteDownloadThrottleHeaders(HTTPRequestReceiver& request, const DownloadThrottleRequest& throttle);

// "{user}:{pass}@{server}" with user and password percent-encoded (every byte
// but letters, digits and - . _ ~), for the proxy option.
AutoUString<UTF8> MakeProxyCredentialText(UTF8Ref user, UTF8Ref password, UTF8Ref server);
