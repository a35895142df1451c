#include "Shared/Portable/Net/WriteCGIResponse.h"

#include "Shared/Portable/Net/ClientWriter.h"
#include "Shared/Portable/Net/HTTPDate.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

namespace {

// Whether a line of the header text begins "Date:" and has a value.
bool HasDateLine(UTF8Ref headers) noexcept {
  std::string_view rest = headers.View();
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with("Date:") && line.find_first_not_of(" \t", 5) != std::string_view::npos) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

UTF8Ref GetCGIReasonPhrase(std::int32_t statusCode) noexcept {
  switch (statusCode) {
    case 200:
      return "OK";
    case 302:
      return "Object Moved";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 503:
      return "Service Unavailable";
    default:
      return "Internal Error";
  }
}

AutoUString<UTF8> FormatCGIStatusText(std::int32_t statusCode) {
  AutoUString<UTF8> text(FormatDecimalI32(statusCode, 1).Ref());
  text.Append(' ');
  text.Append(GetCGIReasonPhrase(statusCode));
  return text;
}

bool WriteCGIResponse(ClientWriter& writer, ConstData body, UTF8Ref extraHeaders, std::int32_t statusCode,
                      UTF8Ref contentTypeHeader) {
  AutoUString<UTF8> head("HTTP/1.1 ");
  head.Append(FormatCGIStatusText(statusCode).Ref());
  head.Append("\r\n");
  if (!HasDateLine(extraHeaders)) {
    const AutoUString<UTF8> date = FormatHTTPDate(true);
    if (!date.Ref().Empty()) {
      head.Append("Date: ");
      head.Append(date.Ref());
      head.Append("\r\n");
    }
  }
  head.Append("MIME-Version: 1.0\r\n");
  head.Append(contentTypeHeader);
  head.Append(extraHeaders);
  head.Append(
      "Cache-Control: no-cache\r\n"
      "Cache-Control: private\r\n"
      "Expires: 0\r\n"
      "Pragma: no-cache\r\n"
      "Strict-Transport-Security: max-age=31536000; includeSubDomains\r\n"
      "Content-Length: ");
  head.Append(FormatDecimalU64(body.Length(), 1).Ref());
  head.Append(statusCode == 200 ? UTF8Ref("\r\nx-orvane-itclient-status: 1\r\n\r\n") : UTF8Ref("\r\n\r\n"));

  if (!writer.WriteClient(head.Ref().AsData())) {
    writer.SetStatus(0, "Unable to WriteClient header");
    return false;
  }
  if (!body.Empty() && !writer.WriteClient(body)) {
    writer.SetStatus(0, "Unable to WriteClient body");
    return false;
  }
  writer.SetStatus(statusCode, UTF8Ref::FromData(body));
  return true;
}

bool WriteCGIHTMLResponse(ClientWriter& writer, ConstData body, UTF8Ref extraHeaders, std::int32_t statusCode) {
  return WriteCGIResponse(writer, body, extraHeaders, statusCode, "Content-Type: text/html; charset=utf-8\r\n");
}

bool WriteCGITextResponse(ClientWriter& writer, ConstData body, UTF8Ref extraHeaders, std::int32_t statusCode) {
  return WriteCGIResponse(writer, body, extraHeaders, statusCode, "Content-Type: text/plain; charset=utf-8\r\n");
}

bool WriteCGITextResponseNoHeaders(ClientWriter& writer, ConstData body, std::int32_t statusCode) {
  return WriteCGITextResponse(writer, body, UTF8Ref(), statusCode);
}
