// Reads one request head from a connection without blocking: the server loop
// feeds it whatever bytes were carried over from the previous request and
// reads the socket when it is readable, until the head is complete. A
// malformed head raises HTTPRequestError (400, 414, 501) to be answered with
// that status; any failure, a complete head and an idle time-out all leave
// the reader finished, after which the server drops it.
#pragma once

#include "Shared/Portable/Net/HTTPRequestParameters.h"
#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct HTTPServerConfiguration;
class HTTPServerLogger;

class ReadingHTTPConnection {
public:
  // The carried-over bytes (at most the request buffer's size) are the start
  // of this request; they are parsed by FeedUnparsed before the socket is read.
  ReadingHTTPConnection(ClientConnection connection, const HTTPServerConfiguration& configuration,
                        HTTPServerLogger& logger, std::int64_t now, ConstData carriedOver);
  ReadingHTTPConnection(const ReadingHTTPConnection&) = delete;
  ReadingHTTPConnection& operator=(const ReadingHTTPConnection&) = delete;

  std::shared_ptr<HTTPRequestParameters> Request() const { return request_; }
  int Socket() const noexcept { return request_->Connection().Socket(); }

  bool HasUnparsedBytes() const noexcept { return unparsedLength_ != 0; }
  void FeedUnparsed();
  // One read of at most the buffer's size, repeated only while TLS holds
  // decrypted bytes, so one busy client cannot hold the loop.
  void ReadFromSocket(std::int64_t now);
  bool IsFinished() const noexcept { return finished_; }
  // Finishes the reader, with a debug line, when it idled longer than the
  // read time-out.
  void CheckReadTimeOut(std::int64_t now);

private:
  // Parses the bytes at [begin, begin + count) of the request buffer; when
  // the head ends among them, the rest becomes the carried-over range.
  void Feed(std::size_t begin, std::size_t count);
  void AppendToLine(const std::uint8_t* begin, const std::uint8_t* end);
  void EndLine();
  void ParseRequestLine();
  void ParseHeaderLine();
  void EndHead();

  std::shared_ptr<HTTPRequestParameters> request_;
  const HTTPServerConfiguration& configuration_;
  HTTPServerLogger& logger_;
  std::string currentLine_;
  std::uint64_t headBytes_ = 0;
  std::size_t unparsedLength_ = 0;
  std::int64_t lastActivity_;
  bool requestLineSeen_ = false;
  bool headerSeen_ = false;
  bool finished_ = false;
};
