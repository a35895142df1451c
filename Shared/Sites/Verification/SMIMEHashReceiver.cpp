#include "Shared/Sites/Verification/SMIMEHashReceiver.h"

#include <openssl/obj_mac.h>

#include <string_view>
#include <vector>

namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view blanks = "\t\n\r ";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

UTF8Ref Ref(std::string_view text) { return UTF8Ref(text.data(), text.data() + text.size()); }

}  // namespace

OpenSSLHashValue ParseStatedHash(std::string_view value) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t comma = value.find(',', start);
    pieces.push_back(
        Trim(value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (pieces.size() == 2) {
    if (pieces[1].empty()) return {};
    return OpenSSLHashValue::FromHex(Ref(pieces[1]), Ref(pieces[0]));
  }
  if (pieces.size() == 1 && pieces[0].size() == 40) return OpenSSLHashValue::FromHex(Ref(pieces[0]), NID_sha1);
  if (pieces.size() == 1 && pieces[0].size() == 64) return OpenSSLHashValue::FromHex(Ref(pieces[0]), NID_sha256);
  return {};
}

SMIMEHashReceiver::SMIMEHashReceiver(std::set<std::string> headerNames) : headerNames_(std::move(headerNames)) {}

void SMIMEHashReceiver::SetTargets(OpenSSLHashValue& digest, LineReceiver& output) noexcept {
  digest_ = &digest;
  writer_.SetOutput(output);
}

void SMIMEHashReceiver::Start(std::uint64_t offset) {
  *digest_ = OpenSSLHashValue();
  value_.clear();
  seen_ = false;
  collecting_ = false;
  writer_.Start(offset);
}

DataReceiver& SMIMEHashReceiver::Header(std::uint64_t offset, ConstData name) {
  collecting_ = headerNames_.count(std::string(name.View())) != 0;
  if (!collecting_) return writer_.Header(offset, name);
  seen_ = true;
  return valueReceiver_;
}

void SMIMEHashReceiver::EndHeader(std::uint64_t offset) {
  if (!collecting_) writer_.EndHeader(offset);
  collecting_ = false;
}

LineReceiver& SMIMEHashReceiver::Body(std::uint64_t offset) { return writer_.Body(offset); }

void SMIMEHashReceiver::End(std::uint64_t offset) {
  writer_.End(offset);
  if (seen_) *digest_ = ParseStatedHash(value_);
}
