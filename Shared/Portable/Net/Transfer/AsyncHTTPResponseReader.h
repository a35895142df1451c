// Serves a prepared HTTPResponse as a whole HTTP/1.1 message: status line,
// the caller's common head lines, the response's headers (Content-Length
// added when missing), an empty line and the body, built once up front.
#pragma once

#include "Shared/Portable/Net/Transfer/AsyncDataReader.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstddef>

class HTTPHeaderMap;
class HTTPResponse;

// Appends "{name}: {value}" and CR LF for every header of the map, in its order.
void AppendHeaderLines(AutoUString<UTF8>& text, const HTTPHeaderMap& headers);

class AsyncHTTPResponseReader : public AsyncDataReader {
public:
  // The common head lines are complete lines, each ended by CR LF.
  AsyncHTTPResponseReader(const HTTPResponse& response, UTF8Ref commonHeadLines);

  bool AtEnd() override { return position_ == text_.Length(); }
  std::uint64_t ReadInto(AsyncDataWriter& writer, std::uint64_t allowance) override;

private:
  AutoUString<UTF8> text_;
  std::size_t position_ = 0;
};
