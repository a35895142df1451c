#include "Shared/Portable/Net/ReadingHTTPConnection.h"

#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Net/HTTPRequestError.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/HTTPServerLogger.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Bytes a head may take beyond its request line, whatever the header size
// limit says: a client cannot make the server collect without end.
constexpr std::uint64_t MaxHeaderBytes = 1'048'576;

const UTF8Ref Methods[] = {UTF8Ref("GET"), UTF8Ref("POST"), UTF8Ref("PUT"), UTF8Ref("DELETE"), UTF8Ref("CONNECT")};

[[noreturn]] void Refuse(std::int32_t status) { throw HTTPRequestError(status, UTF8Ref()); }

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

bool IsLength(UTF8Ref text) noexcept {
  std::uint64_t value = 0;
  return TryParseUnsigned64(text, value) == ParseStatus::Parsed;
}

}  // namespace

ReadingHTTPConnection::ReadingHTTPConnection(ClientConnection connection,
                                             const HTTPServerConfiguration& configuration, HTTPServerLogger& logger,
                                             std::int64_t now, ConstData carriedOver)
    : request_(std::make_shared<HTTPRequestParameters>(std::move(connection))),
      configuration_(configuration),
      logger_(logger),
      lastActivity_(now) {
  MutableData buffer = request_->Buffer();
  unparsedLength_ = std::min(carriedOver.Length(), buffer.Length());
  if (unparsedLength_ != 0) std::memcpy(buffer.begin, carriedOver.begin, unparsedLength_);
}

void ReadingHTTPConnection::FeedUnparsed() {
  const std::size_t count = std::exchange(unparsedLength_, 0);
  try {
    Feed(0, count);
  } catch (...) {
    finished_ = true;
    throw;
  }
}

void ReadingHTTPConnection::ReadFromSocket(std::int64_t now) {
  if (finished_) return;
  lastActivity_ = now;
  try {
    do {
      MutableData range = request_->Buffer();
      const std::size_t count = request_->Connection().Read(range);
      Feed(0, count);
    } while (!finished_ && request_->Connection().HasPendingTLSBytes());
  } catch (...) {
    finished_ = true;
    throw;
  }
}

void ReadingHTTPConnection::CheckReadTimeOut(std::int64_t now) {
  if (finished_ || now - lastActivity_ <= configuration_.readTimeOutMicroseconds) return;
  logger_.Debug(FormatUString("Closing HTTP connection on {ip}", FormatIPAddress(request_->ClientAddress()).Ref()).Ref());
  finished_ = true;
}

void ReadingHTTPConnection::Feed(std::size_t begin, std::size_t count) {
  const std::uint8_t* const data = request_->Buffer().begin;
  const std::uint8_t* at = data + begin;
  const std::uint8_t* const end = at + count;
  while (at < end && !finished_) {
    const auto* lineFeed = static_cast<const std::uint8_t*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    const std::uint8_t* const textEnd = lineFeed != nullptr ? lineFeed : end;
    AppendToLine(at, textEnd);
    if (lineFeed == nullptr) return;
    at = lineFeed + 1;
    ++headBytes_;
    EndLine();
  }
  if (finished_) request_->SetCarriedOver(static_cast<std::size_t>(at - data), static_cast<std::size_t>(end - data));
}

void ReadingHTTPConnection::AppendToLine(const std::uint8_t* begin, const std::uint8_t* end) {
  const auto length = static_cast<std::size_t>(end - begin);
  headBytes_ += length;
  currentLine_.append(reinterpret_cast<const char*>(begin), length);
  // A CR at the very end may yet turn out to end the line with the LF to come.
  const std::size_t lineLength = currentLine_.size() - (!currentLine_.empty() && currentLine_.back() == '\r' ? 1 : 0);
  if (lineLength > static_cast<std::size_t>(std::max(configuration_.maxRequestLineLength, 0))) Refuse(414);
  if (requestLineSeen_ && headBytes_ > MaxHeaderBytes + static_cast<std::uint64_t>(configuration_.maxRequestLineLength))
    throw HTTPHeadersTooLarge();
}

void ReadingHTTPConnection::EndLine() {
  if (!currentLine_.empty() && currentLine_.back() == '\r') currentLine_.pop_back();
  if (currentLine_.empty()) {
    EndHead();
    return;
  }
  // A bare CR or a NUL would let a line mean one thing here and another to
  // whatever reads it next.
  if (currentLine_.find_first_of(std::string_view("\r\0", 2)) != std::string::npos) Refuse(400);
  if (requestLineSeen_)
    ParseHeaderLine();
  else
    ParseRequestLine();
  currentLine_.clear();
}

void ReadingHTTPConnection::ParseRequestLine() {
  const std::string_view line(currentLine_);
  const std::size_t firstSpace = line.find(' ');
  if (firstSpace == std::string_view::npos) Refuse(400);
  const std::string_view method = line.substr(0, firstSpace);
  const auto known = std::find_if(std::begin(Methods), std::end(Methods),
                                  [method](UTF8Ref name) { return name.View() == method; });
  if (known == std::end(Methods)) Refuse(501);
  const std::size_t secondSpace = line.find(' ', firstSpace + 1);
  if (secondSpace == std::string_view::npos) Refuse(400);
  request_->SetMethod(*known);
  request_->SetURL(UTF8Ref(line.substr(firstSpace + 1, secondSpace - firstSpace - 1)));
  requestLineSeen_ = true;
}

void ReadingHTTPConnection::ParseHeaderLine() {
  const std::string_view line(currentLine_);
  // Folded continuation lines and blanks before the colon are refused: other
  // readers of the same bytes disagree about them.
  if (IsBlank(line.front())) Refuse(400);
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) Refuse(400);
  const std::string_view name = line.substr(0, colon);
  if (std::any_of(name.begin(), name.end(), IsBlank)) Refuse(400);
  request_->Headers().Add(UTF8Ref(name), TrimWhitespace(UTF8Ref(line.substr(colon + 1))));
  headerSeen_ = true;
}

void ReadingHTTPConnection::EndHead() {
  if (!requestLineSeen_ || !headerSeen_) Refuse(400);
  const HTTPHeaderMap& headers = request_->Headers();
  // Bodies are framed by Content-Length only: a chunked or otherwise encoded
  // body, or two lengths that disagree, could be read differently upstream.
  if (!headers.Find(UTF8Ref("Transfer-Encoding")).AtEnd()) Refuse(501);
  HTTPHeaderMap::Iterator length = headers.Find(UTF8Ref("Content-Length"));
  if (!length.AtEnd()) {
    const UTF8Ref first = length.Value();
    for (const AutoUString<UTF8>& value : headers.GetValues(length))
      if (!IsLength(value.Ref()) || value.Ref() != first) Refuse(400);
  }
  finished_ = true;
}
