// Writes a complete response, head and body, through a ClientWriter in one
// call, as a CGI program answers its web server. The head always forbids
// caching and carries Strict-Transport-Security; a 200 also carries
// "x-orvane-itclient-status: 1". The extra header text must be complete lines,
// each ended by CR LF. Write failures return false; nothing is raised but a
// stop request.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

class ClientWriter;

// The reason phrases of these answers, which differ from the server's own
// table: only 200, 302, 400, 401, 403, 404, 405 and 503 have one; any other
// code reads "Internal Error".
UTF8Ref GetCGIReasonPhrase(std::int32_t statusCode) noexcept;
// "404 Not Found", "500 Internal Error".
AutoUString<UTF8> FormatCGIStatusText(std::int32_t statusCode);

// A "Date:" line is generated unless the extra header text has a line
// beginning "Date:" (exactly that case). The content-type header is a whole
// line with its CR LF.
bool WriteCGIResponse(ClientWriter& writer, ConstData body, UTF8Ref extraHeaders, std::int32_t statusCode,
                      UTF8Ref contentTypeHeader);
bool WriteCGIHTMLResponse(ClientWriter& writer, ConstData body, UTF8Ref extraHeaders, std::int32_t statusCode);
bool WriteCGITextResponse(ClientWriter& writer, ConstData body, UTF8Ref extraHeaders, std::int32_t statusCode);
bool WriteCGITextResponseNoHeaders(ClientWriter& writer, ConstData body, std::int32_t statusCode);
