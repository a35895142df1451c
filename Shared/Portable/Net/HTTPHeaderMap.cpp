#include "Shared/Portable/Net/HTTPHeaderMap.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/Net/HTTPHeadersParser.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<std::uint32_t> headersSizeLimit{0xFFFFFFFFu};

constexpr std::uint64_t NameOverhead = 120;
constexpr std::uint64_t ValueSlotOverhead = 96;

// The storage a growable copy of a text of this length takes.
std::uint64_t GrowableStorage(std::size_t length) noexcept { return static_cast<std::uint64_t>(length) | 15u; }

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }
bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Sets position past the version and the blanks after it; false when the line
// does not begin with "HTTP/".
bool SkipStatusLineVersion(std::string_view line, std::size_t& position) noexcept {
  if (line.size() < 5 || !EqualsIgnoringCase(UTF8Ref(line.substr(0, 5)), UTF8Ref("HTTP/"))) return false;
  position = 0;
  while (position < line.size() && !IsBlank(line[position])) ++position;
  while (position < line.size() && IsBlank(line[position])) ++position;
  return true;
}

}  // namespace

HTTPHeadersTooLarge::HTTPHeadersTooLarge()
    : ExceptionPL("The maximun allowed size for HTTP headers has been reached.") {}

void CheckHTTPHeaderText(UTF8Ref text) {
  for (char c : text.View())
    if (c == '\r' || c == '\n' || c == '\0') throw HTTPHeaderTextInvalid();
}

void SetHTTPHeadersSizeLimit(std::uint32_t bytes) noexcept { headersSizeLimit.store(bytes, std::memory_order_relaxed); }

std::uint32_t GetHTTPHeadersSizeLimit() noexcept { return headersSizeLimit.load(std::memory_order_relaxed); }

std::uint32_t ReadHTTPHeadersSizeLimitSetting() {
  const ConfigurationNumber kibibytes(ConfigurationScope::ClientSetting, "ORVRelay", "HTTPServer", "HeadersSizeLimit",
                                      800);
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{kibibytes.Value()} * 1024, 0xFFFFFFFFu));
}

bool HTTPHeaderMap::FoldedLess::operator()(const AutoUString<UTF8>& a, const AutoUString<UTF8>& b) const noexcept {
  return CompareIgnoringCase(a.Ref(), b.Ref()) < 0;
}

HTTPHeaderMap::Iterator::Iterator(Entries::const_iterator entry, Entries::const_iterator end) noexcept
    : entry_(entry), end_(end) {
  SkipEmptyNames();
}

void HTTPHeaderMap::Iterator::SkipEmptyNames() noexcept {
  while (entry_ != end_ && entry_->second.empty()) ++entry_;
}

void HTTPHeaderMap::Iterator::Next() noexcept {
  if (AtEnd()) return;
  if (++index_ < entry_->second.size()) return;
  index_ = 0;
  ++entry_;
  SkipEmptyNames();
}

std::uint64_t HTTPHeaderMap::EstimatedSize() const noexcept {
  std::uint64_t size = 0;
  for (const auto& [name, values] : entries_) {
    size += NameOverhead + name.Length() + ValueSlotOverhead * std::max(values.capacity(), values.size());
    for (const auto& value : values) size += value.Length();
  }
  return size;
}

void HTTPHeaderMap::Add(UTF8Ref name, UTF8Ref value) {
  CheckHTTPHeaderText(name);
  CheckHTTPHeaderText(value);
  const std::uint64_t size = EstimatedSize() + GrowableStorage(name.Length()) + GrowableStorage(value.Length());
  if (size > GetHTTPHeadersSizeLimit()) throw HTTPHeadersTooLarge();
  AutoUString<UTF8> key(name);
  auto entry = entries_.find(key);
  if (entry == entries_.end()) entry = entries_.emplace(std::move(key), Values()).first;
  entry->second.emplace_back(value);
}

void HTTPHeaderMap::AddAll(const HTTPHeaderMap& other) {
  for (const auto& [name, values] : other.entries_) {
    auto& target = entries_[name];
    target.insert(target.end(), values.begin(), values.end());
  }
}

UTF8Ref HTTPHeaderMap::FindFirst(UTF8Ref name) const noexcept {
  const Iterator position = Find(name);
  return position.AtEnd() ? UTF8Ref() : position.Value();
}

HTTPHeaderMap::Iterator HTTPHeaderMap::Find(UTF8Ref name) const {
  const auto entry = entries_.find(AutoUString<UTF8>(name));
  if (entry == entries_.end() || entry->second.empty()) return End();
  return Iterator(entry, entries_.end());
}

HTTPHeaderMap::Iterator HTTPHeaderMap::Begin() const noexcept { return Iterator(entries_.begin(), entries_.end()); }

HTTPHeaderMap::Iterator HTTPHeaderMap::End() const noexcept { return Iterator(entries_.end(), entries_.end()); }

std::vector<AutoUString<UTF8>> HTTPHeaderMap::GetValues(const Iterator& position) const {
  if (position.AtEnd()) return {};
  return position.entry_->second;
}

std::uint64_t GetContentLength(const HTTPHeaderMap& headers) {
  const auto position = headers.Find("Content-Length");
  if (position.AtEnd()) return 0;
  return ParseUnsigned64(position.Value());
}

void CheckHeaderLineSize(const AutoUString<UTF8>& line) {
  if (std::max(line.Capacity(), line.Length()) > GetHTTPHeadersSizeLimit()) throw HTTPHeadersTooLarge();
}

HTTPHeaderMap ParseHTTPHeaders(UTF8Ref text) {
  HTTPHeaderMap headers;
  HTTPHeadersParser parser(headers);
  MessageMaker messageMaker(parser);
  LineMaker lineMaker(messageMaker);
  DataReceiver::ReceiveAll(lineMaker, text.AsData());
  return headers;
}

std::uint32_t ReadStatusCode(UTF8Ref line) {
  const std::string_view text = line.View();
  std::size_t position = 0;
  if (!SkipStatusLineVersion(text, position)) throw NoHTTPStatusCode();
  std::size_t digitsEnd = position;
  while (digitsEnd < text.size() && IsDigit(text[digitsEnd])) ++digitsEnd;
  return ParseUnsigned32(UTF8Ref(text.substr(position, digitsEnd - position)));
}

UTF8Ref ReadReasonPhrase(UTF8Ref line) {
  const std::string_view text = line.View();
  std::size_t position = 0;
  if (!SkipStatusLineVersion(text, position)) return UTF8Ref();
  while (position < text.size() && IsDigit(text[position])) ++position;
  while (position < text.size() && IsBlank(text[position])) ++position;
  std::size_t end = position;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  return UTF8Ref(text.substr(position, end - position));
}
