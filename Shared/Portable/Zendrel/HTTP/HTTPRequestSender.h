// The HTTP and HTTPS client: one transfer at a time, driven on the calling
// thread. The request is pushed into it (HTTPRequestReceiver) and the response
// pulled from it (HTTPResponseReader) as it arrives; every wait pumps the
// transfer. Every transfer failure leaves as curl::Error. The first
// post-buffer-size bytes of a request body are kept, so a shorter body can be
// sent again after a redirect or an authentication challenge; a longer one
// cannot, and such a second attempt fails the request.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/HTTP/ArrivalTimeWriter.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequestReceiver.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPResponseReader.h"
#include "Shared/Portable/Zendrel/HTTP/ProgressMakingDataReceiver.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HTTPRequestOptions;

// A received response body is read once; it cannot start again.
class HTTPResponseBodyNotRewindable : public DebuggableException {};

// The proxy authentication methods of a comma-separated list (basic, digest,
// negotiate, ntlm, digest_ie; case ignored, unknown items skipped) as the
// transfer library's method bits; an empty list means every method but
// digest_ie. In FIPS mode the digest methods are dropped. A set left empty is
// a RequirementFailure.
unsigned long ProxyAuthenticationMethods(UTF8Ref list, bool fipsMode);

class HTTPRequestSender : public HTTPRequestReceiver,
                          public HTTPResponseReader,
                          public DataReceiver,
                          public DataReader {
public:
  // The options must outlive the sender. Raises curl::easy_init_Failed or
  // curl::multi_init_Failed when the library gives no handle.
  explicit HTTPRequestSender(const HTTPRequestOptions& options);
  ~HTTPRequestSender() override;
  HTTPRequestSender(const HTTPRequestSender&) = delete;
  HTTPRequestSender& operator=(const HTTPRequestSender&) = delete;

  // The request. StartRequest may follow any state and begins a new request.
  void StartRequest(UTF8Ref method, UTF8Ref url) override;
  // A name or value holding CR, LF or NUL raises HTTPHeaderTextInvalid at
  // EndHeader. "Accept-Encoding" asks the library to decode the body itself.
  DataReceiver& StartHeader(UTF8Ref name) override;
  void EndHeader() override;
  using HTTPRequestReceiver::StartBody;
  // Starts the transfer; push exactly `length` body bytes into the result.
  DataReceiver& StartBody(std::uint64_t length, UTF8Ref contentType) override;
  void EndRequest() override;

  // The response.
  std::uint32_t GetStatusCode() override;
  UTF8Ref GetReasonPhrase() override;
  UTF8Ref GetHeaders() override;
  DataReader& GetBodyReader() override;

  // The request body (behind the progress-reporting receiver StartBody gives).
  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

  // The response body.
  void Rewind() override;
  bool AtEnd() override;
  void ReadSome(MutableData& range) override;

private:
  struct Handles;
  struct Callbacks;

  void NoteActivity();
  void AppendHeaderLine(UTF8Ref line);
  void Offer(ConstData range);
  void RewindToBufferedBody() noexcept;
  void Pump();
  void Wait();
  void WaitForHead();
  void SendBackChannel();

  const HTTPRequestOptions& options_;
  std::unique_ptr<Handles> handles_;
  bool added_ = false;
  std::string method_;
  std::string url_;
  std::string headerName_;
  std::string headerValue_;
  StringReceiver headerValueReceiver_;

  // The post buffer: [0, written_) holds the start of the body; the part from
  // windowStart_ on has not been handed to the library yet.
  std::vector<std::uint8_t> postBuffer_;
  std::size_t written_ = 0;
  std::size_t windowStart_ = 0;
  ConstData readRange_;
  bool readPaused_ = false;
  std::uint64_t announcedLength_ = 0;
  std::uint64_t bodyReceived_ = 0;
  bool contentTypePending_ = true;

  std::string statusLine_;
  std::string headerBlock_;
  std::vector<std::uint8_t> body_;
  std::size_t bodyConsumed_ = 0;
  char errorBuffer_[256] = {};
  bool headersComplete_ = false;
  bool transferFinished_ = false;

  std::int64_t lastActivity_ = 0;
  std::int64_t bodyStartTime_ = 0;
  std::uint64_t receivedTotal_ = 0;

  bool backChannelEnabled_ = false;
  bool backChannelOffered_ = false;
  int socket_ = -1;
  std::string backChannel_;
  StringReceiver backChannelFiller_;
  ArrivalTimeWriter arrivalWriter_;

  ProgressMakingDataReceiver progressMaker_;
};
