#include "Shared/Portable/Zendrel/HTTP/HeaderHandler.h"

#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Registry/RegistryTypes.h"
#include "Shared/Portable/Registry/RegistryValues.h"

#include <utility>

namespace {

constexpr char InternetSettingsPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

std::optional<std::string> ReadSystemUserAgent() {
  try {
    AutoUString<UTF8> value;
    if (ReadRegistryString(HKEY_CURRENT_USER, UTF8Ref(InternetSettingsPath), UTF8Ref("User Agent"), value))
      return value.ToStdString();
  } catch (...) {
    // No readable hive: the default form is used.
  }
  return std::nullopt;
}

}  // namespace

UTF8Ref BuildVersionText() noexcept { return UTF8Ref("10.0.0.0"); }

AutoUString<UTF8> ComposeUserAgentText(UTF8Ref agentName, const std::optional<std::string>& systemValue) {
  const std::string nameAndVersion = agentName.ToStdString() + " " + BuildVersionText().ToStdString();
  std::string text = "(" + nameAndVersion + ")";
  if (systemValue && !systemValue->empty()) {
    const std::string_view shortened = std::string_view(*systemValue).substr(0, systemValue->size() - 1);
    const std::size_t close = shortened.find(')');
    if (close != std::string_view::npos) {
      const std::string_view after = shortened.substr(close + 1);
      text = std::string(shortened.substr(0, close)) + "; " + nameAndVersion + ")";
      if (!after.empty()) text += " " + std::string(after);
    }
  }
  return AutoUString<UTF8>(UTF8Ref(text));
}

HeaderHandler::HeaderHandler(ContentLengthCallback onContentLength, UTF8Ref agentName)
    : agentName_(agentName), onContentLength_(std::move(onContentLength)) {}

AutoUString<UTF8> HeaderHandler::MakeAgentText() const {
  return ComposeUserAgentText(agentName_.Ref(), ReadSystemUserAgent());
}

void HeaderHandler::WriteRequestHeaders(HTTPHeaderMap& headers) const {
  if (bytesPerSecond != 0) {
    headers.Add(UTF8Ref("x-orv-download-bytespersecond"), UTF8Ref(std::to_string(bytesPerSecond)));
    if (!throttleGroup.Empty()) headers.Add(UTF8Ref("x-orv-download-throttlegroup"), throttleGroup.Ref());
  }
  if (dynamicEnabled) {
    headers.Add(UTF8Ref("x-orv-dynamic-enabled"), UTF8Ref("1"));
    headers.Add(UTF8Ref("x-orv-dynamic-maxbytespersecond"), UTF8Ref(std::to_string(dynamicMaxBytesPerSecond)));
    headers.Add(UTF8Ref("x-orv-dynamic-minbytespersecond"), UTF8Ref(std::to_string(dynamicMinBytesPerSecond)));
    headers.Add(UTF8Ref("x-orv-dynamic-percentage"), UTF8Ref(std::to_string(dynamicPercentage)));
  }
  headers.Add(UTF8Ref("User-Agent"), MakeAgentText().Ref());
}

void HeaderHandler::WriteRequestHead(std::string& text) const {
  HTTPHeaderMap headers;
  WriteRequestHeaders(headers);
  for (auto position = headers.Begin(); !position.AtEnd(); position.Next()) {
    text.append(position.Name().View());
    text.append(": ");
    text.append(position.Value().View());
    text.append("\r\n");
  }
}

void HeaderHandler::ParseResponseHead(UTF8Ref head) {
  const std::string_view text = head.View();
  const std::size_t lineEnd = text.find_first_of("\r\n");
  const std::string_view statusLine = text.substr(0, lineEnd);
  const std::string_view headerLines =
      lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd);
  try {
    statusCode_ = ReadStatusCode(UTF8Ref(statusLine));
  } catch (const DebuggableException&) {
    // Not a status line: the code stays as it was.
  }
  // Skip the line break of the status line so the header block starts at its
  // first header line.
  std::string_view block = headerLines;
  if (block.starts_with("\r\n"))
    block.remove_prefix(2);
  else if (block.starts_with("\n"))
    block.remove_prefix(1);
  const HTTPHeaderMap headers = ParseHTTPHeaders(UTF8Ref(block));

  const auto length = headers.Find(UTF8Ref("content-length"));
  if (!length.AtEnd()) {
    std::uint64_t value = 0;
    if (TryParseUnsigned64(TrimWhitespace(length.Value()), value) != ParseStatus::Parsed || value == 0) {
      contentLength_ = 0;
      lengthInvalid_ = true;
    } else {
      contentLength_ = value;
      if (onContentLength_) onContentLength_(value);
    }
  }
  backChannelOffered_ = !headers.Find(UTF8Ref("x-orv-sendbackchannel")).AtEnd();
}
