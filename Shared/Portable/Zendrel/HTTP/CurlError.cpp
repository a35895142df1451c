#include "Shared/Portable/Zendrel/HTTP/CurlError.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <array>

namespace curl {

namespace {

// Indexed by the easy code. The texts are fixed here rather than asked of the
// library, so that messages stay the same across library versions; codes the
// system never names (null) read "Unknown error".
constexpr std::array<const char*, 89> EasyTexts = {
    "No error",
    "Unsupported protocol",
    "Failed initialization",
    "URL using bad/illegal format or missing URL",
    "A requested feature, protocol or option was not found built-in in this libcurl due to a build-time decision.",
    "Couldn't resolve proxy name",
    "Couldn't resolve host name",
    "Couldn't connect to server",
    nullptr,
    "Access denied to remote resource",
    nullptr,
    "FTP: unknown PASS reply",
    nullptr,
    "FTP: unknown PASV reply",
    "FTP: unknown 227 response format",
    "FTP: can't figure out the host in the PASV response",
    nullptr,
    "FTP: couldn't set file type",
    // The library's "Transferred a partial file" says too little to a reader.
    "An unknown error occurred while transferring data from the server",
    "FTP: couldn't retrieve (RETR failed) the specified file",
    nullptr,
    "Quote command returned error",
    "HTTP response code said error",
    "Failed writing received data to disk/application",
    nullptr,
    "Upload failed (at start/before it took off)",
    "Failed to open/read local data from file/application",
    "Out of memory",
    "Timeout was reached",
    nullptr,
    "FTP: command PORT failed",
    "FTP: command REST failed",
    nullptr,
    "Requested range was not delivered by the server",
    "Internal problem setting up the POST",
    "SSL connect error",
    "Couldn't resume download",
    "Couldn't read a file:// file",
    "LDAP: cannot bind",
    "LDAP: search failed",
    nullptr,
    "A required function in the library was not found",
    "Operation was aborted by an application callback",
    "A libcurl function was given a bad argument",
    nullptr,
    "Failed binding local connection end",
    nullptr,
    "Number of redirects hit maximum amount",
    "An unknown option was passed in to libcurl",
    "Malformed telnet option",
    nullptr,
    "SSL peer certificate or SSH remote key was not OK",
    "Server returned nothing (no headers, no data)",
    "SSL crypto engine not found",
    "Can not set SSL crypto engine as default",
    "Failed sending data to the peer",
    "Failure when receiving data from the peer",
    nullptr,
    "Problem with the local SSL certificate",
    "Couldn't use specified SSL cipher",
    "Peer certificate cannot be authenticated with given CA certificates",
    "Unrecognized or bad HTTP Content or Transfer-Encoding",
    "Invalid LDAP URL",
    "Maximum file size exceeded",
    "Requested SSL level failed",
    "Send failed since rewinding of the data stream failed",
    "Failed to initialise SSL crypto engine",
    "Login denied",
    "TFTP: File Not Found",
    "TFTP: Access Violation",
    "Disk full or allocation exceeded",
    "TFTP: Illegal operation",
    "TFTP: Unknown transfer ID",
    "Remote file already exists",
    "TFTP: No such user",
    "Conversion failed",
    "Caller must register CURLOPT_CONV_ callback options",
    "Problem with the SSL CA cert (path? access rights?)",
    "Remote file not found",
    "Error in the SSH layer",
    "Failed to shut down the SSL connection",
    "Socket not ready for send/recv",
    "Failed to load CRL file (path? access rights?, format?)",
    "Issuer check against peer certificate failed",
    "FTP: The server did not accept the PRET command.",
    "RTSP CSeq mismatch or invalid CSeq",
    "RTSP session error",
    "Unable to parse FTP file list",
    "Chunk callback failed",
};

constexpr char UnknownError[] = "Unknown error";

}  // namespace

UTF8Ref EasyErrorText(std::int32_t easyCode) noexcept {
  if (easyCode < 0 || static_cast<std::size_t>(easyCode) >= EasyTexts.size() || !EasyTexts[easyCode])
    return UnknownError;
  return UTF8Ref(std::string_view(EasyTexts[easyCode]));
}

UTF8Ref MultiErrorText(std::int32_t multiCode) noexcept {
  switch (multiCode) {
    case -1: return "Please call curl_multi_perform() soon";
    case 0: return "No error";
    case 1: return "Invalid multi handle";
    case 2: return "Invalid easy handle";
    case 3: return "Out of memory";
    case 4: return "Internal error";
    case 5: return "Invalid socket argument";
    case 6: return "Unknown option";
    default: return UnknownError;
  }
}

namespace {

AutoUString<UTF8> ComposeMessage(std::int32_t code, UTF8Ref error, UTF8Ref moreError) {
  const auto number = FormatDecimalI32(code, 1);
  if (moreError.Empty()) return FormatUString("HTTP Error {code}: {error}", number, error);
  return FormatUString("HTTP Error {code}: {error}: {more_error}", number, error, moreError);
}

}  // namespace

Error Error::FromEasyCode(std::int32_t easyCode, UTF8Ref moreError) {
  return Error(ComposeMessage(easyCode, EasyErrorText(easyCode), moreError).Ref(), easyCode, 0);
}

Error Error::FromMultiCode(std::int32_t multiCode) {
  return Error(ComposeMessage(multiCode, MultiErrorText(multiCode), UTF8Ref()).Ref(), 0, multiCode);
}

}  // namespace curl
