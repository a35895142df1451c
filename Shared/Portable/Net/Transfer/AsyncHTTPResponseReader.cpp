#include "Shared/Portable/Net/Transfer/AsyncHTTPResponseReader.h"

#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <algorithm>

void AppendHeaderLines(AutoUString<UTF8>& text, const HTTPHeaderMap& headers) {
  for (HTTPHeaderMap::Iterator it = headers.Begin(); !it.AtEnd(); it.Next()) {
    text.Append(it.Name());
    text.Append(": ");
    text.Append(it.Value());
    text.Append("\r\n");
  }
}

AsyncHTTPResponseReader::AsyncHTTPResponseReader(const HTTPResponse& response, UTF8Ref commonHeadLines) {
  text_.Append("HTTP/1.1 ");
  text_.Append(FormatDecimalI32(response.GetStatusCode(), 1).Ref());
  text_.Append(' ');
  text_.Append(GetHTTPReasonPhrase(response.GetStatusCode()));
  text_.Append("\r\n");
  text_.Append(commonHeadLines);
  AppendHeaderLines(text_, response.GetHeaders());
  if (response.GetHeaders().Find("Content-Length").AtEnd()) {
    text_.Append("Content-Length: ");
    text_.Append(FormatDecimalU64(response.GetBody().Length(), 1).Ref());
    text_.Append("\r\n");
  }
  text_.Append("\r\n");
  text_.Append(response.GetBody());
}

std::uint64_t AsyncHTTPResponseReader::ReadInto(AsyncDataWriter& writer, std::uint64_t allowance) {
  const std::size_t rest = text_.Length() - position_;
  const std::size_t offered = static_cast<std::size_t>(std::min<std::uint64_t>(allowance, rest));
  const char* start = text_.Ref().begin + position_;
  const std::uint64_t accepted = std::min<std::uint64_t>(writer.Write(ConstData(start, offered)), offered);
  position_ += static_cast<std::size_t>(accepted);
  return accepted;
}
