#include "Shared/Portable/Net/DNS/DNSName.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Text/UStringRef.h"

namespace {

constexpr std::uint8_t PointerMark = 0xC0;

[[noreturn]] void ThrowBadName(std::string_view text, ConstData detail) {
  std::string message(text);
  message.append(detail.View());
  throw BadDNSName(UTF8Ref(message));
}

[[noreturn]] void ThrowBadLength(std::string_view text, std::uint8_t length) {
  ThrowBadName(text, ConstData(std::to_string(length)));
}

void AppendLabels(std::string& text, DNSName& name, std::size_t count) {
  for (std::size_t i = 0; i < count && !name.IsRoot(); ++i) {
    text.append(name.Label().View());
    text.push_back('.');
    name = name.Next();
  }
}

}  // namespace

DNSName::DNSName(ConstData message, const std::uint8_t* position) : message_(message), position_(position) {
  if (position_ == nullptr) return;
  if (position_ < message_.begin || position_ >= message_.end)
    ThrowBadName("DNSName(): name outside the message, theMessage = ", message_);
  if (*position_ >= PointerMark) {
    if (message_.end - position_ < 2) ThrowBadName("DNSName(): message.End() - name < 2, theMessage = ", message_);
    const std::size_t offset = static_cast<std::size_t>(position_[0] & 0x3F) << 8 | position_[1];
    if (offset >= message_.Length()) ThrowBadName("DNSName(): offset >= message.Length(), theMessage = ", message_);
    // Names only ever point back to what was written before them.
    if (message_.begin + offset >= position_) ThrowBadName("DNSName(): offset points forward, theMessage = ", message_);
    position_ = message_.begin + offset;
  }
  if (*position_ >= 64) ThrowBadLength("DNSName(): *name >= uncompressedEnd, *name= ", *position_);
  if (*position_ >= message_.end - position_)
    ThrowBadLength("DNSName():  *name >= message.End() - name, *name= ", *position_);
}

ConstData DNSName::Label() const noexcept {
  if (position_ == nullptr) return {};
  return ConstData(position_ + 1, position_ + 1 + *position_);
}

DNSName DNSName::Next() const {
  if (IsRoot()) return *this;
  return DNSName(message_, position_ + 1 + *position_);
}

bool DNSName::operator<(const DNSName& other) const {
  DNSName a = *this;
  DNSName b = other;
  for (std::size_t equalLabels = 0;; ++equalLabels) {
    if (a.position_ == b.position_) return false;
    const bool aRoot = a.IsRoot();
    const bool bRoot = b.IsRoot();
    if (aRoot || bRoot) return aRoot && !bRoot;
    if (equalLabels > MaxLabels) throw BadDNSName("DNSName(): operator < ");
    const int order = CompareIgnoringCase(UTF8Ref::FromData(a.Label()), UTF8Ref::FromData(b.Label()));
    if (order != 0) return order < 0;
    a = a.Next();
    b = b.Next();
  }
}

std::string DNSName::MakeString() const {
  std::string text;
  DNSName name = *this;
  AppendLabels(text, name, MaxLabels);
  if (name.IsRoot()) return text.empty() ? std::string(".") : text;
  std::string rest("DNSName(): MakeString() : name = ");
  AppendLabels(rest, name, MaxLabels);
  throw BadDNSName(UTF8Ref(rest));
}
