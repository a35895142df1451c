#include "Shared/Portable/Net/HTTPResponse.h"

#include "Shared/Portable/Net/HTTPResponseReceiver.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Text/UStringBuilder.h"

namespace {

UTF8Ref ITClientStatusValue(std::int32_t statusCode) noexcept { return statusCode == 200 ? "1" : "0"; }

constexpr char ITClientStatusHeader[] = "x-orvane-itclient-status";

}  // namespace

UTF8Ref GetHTTPReasonPhrase(std::int32_t statusCode) noexcept {
  switch (statusCode) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Object Moved";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 414: return "Request-URI Too Long";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return UTF8Ref();
  }
}

HTTPResponse MakeTextResponse(std::int32_t statusCode, UTF8Ref text) {
  HTTPResponse response(statusCode, text);
  response.AddHeader("Content-Type", "text/plain; charset=UTF-8");
  return response;
}

HTTPResponse MakeTextResponse200(UTF8Ref text) { return MakeTextResponse(200, text); }

HTTPResponse MakeXMLResponse(std::int32_t statusCode, UTF8Ref xml) {
  HTTPResponse response(statusCode, xml);
  response.AddHeader("Content-Type", "application/xml");
  return response;
}

HTTPResponse MakeBinaryResponse(ConstData bytes) {
  HTTPResponse response(200, UTF8Ref::FromData(bytes));
  response.AddHeader("Content-Type", "application/octet-stream");
  return response;
}

HTTPResponse MakeHTMLErrorResponse(std::int32_t statusCode) {
  UStringBuilder<UTF8> page;
  page.Start();
  page.Receive("<!DOCTYPE html><html><head><title>Error</title></head><body><h1>");
  page.Receive(FormatDecimalI32(statusCode, 1).Ref());
  page.Receive(" -- ");
  page.Receive(GetHTTPReasonPhrase(statusCode));
  page.Receive("</h1></body></html>");
  page.End();
  HTTPResponse response(statusCode, page.Take().Ref());
  response.AddHeader("Content-Type", "text/html; charset=UTF-8");
  return response;
}

HTTPResponse MakeITClientStatusResponse(std::int32_t statusCode) {
  HTTPResponse response(statusCode, UTF8Ref());
  response.AddHeader(ITClientStatusHeader, ITClientStatusValue(statusCode));
  return response;
}

HTTPResponse MakeITClientStatusTextResponse(std::int32_t statusCode, UTF8Ref text) {
  HTTPResponse response = MakeTextResponse(statusCode, text);
  response.AddHeader(ITClientStatusHeader, ITClientStatusValue(statusCode));
  return response;
}

void SendHTTPResponseParts(HTTPResponseReceiver& receiver, std::int32_t statusCode, UTF8Ref reasonPhrase,
                           const HTTPHeaderMap& headers, ConstData body) {
  receiver.StartResponse(statusCode, reasonPhrase);
  HTTPResponseReceiver::ReceiveHeaders(receiver, headers);
  if (headers.Find("Content-Length").AtEnd())
    HTTPResponseReceiver::ReceiveHeader(receiver, "Content-Length", FormatDecimalU64(body.Length(), 1).Ref());
  DataReceiver::ReceiveAll(receiver.StartBody(), body);
  receiver.EndResponse();
}

void SendHTTPResponse(HTTPResponseReceiver& receiver, const HTTPResponse& response) {
  SendHTTPResponseParts(receiver, response.GetStatusCode(), GetHTTPReasonPhrase(response.GetStatusCode()),
                        response.GetHeaders(), response.GetBody().AsData());
}
