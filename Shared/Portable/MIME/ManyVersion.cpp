#include "Shared/Portable/MIME/ManyVersion.h"

#include "Shared/Portable/Archives/ChecksumReceiver.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <algorithm>
#include <stdexcept>

ManyVersion::ManyVersion(std::initializer_list<std::uint32_t> counters) : counters_(counters) {
  if (counters_.size() > MaximumCounters) throw std::length_error("ManyVersion holds at most 128 counters");
}

std::uint32_t ManyVersion::Counter(std::size_t index) const noexcept {
  return index < counters_.size() ? counters_[index] : 0;
}

void ManyVersion::SetCounter(std::size_t index, std::uint32_t value) {
  if (index >= MaximumCounters) throw std::out_of_range("ManyVersion holds at most 128 counters");
  if (index >= counters_.size()) counters_.resize(index + 1, 0);
  counters_[index] = value;
}

bool ManyVersion::IsZero() const noexcept {
  return std::all_of(counters_.begin(), counters_.end(), [](std::uint32_t c) { return c == 0; });
}

AutoUString<UTF8> ManyVersion::ToText() const {
  const std::vector<std::uint32_t> trimmed = Trimmed();
  AutoUString<UTF8> text;
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    if (i != 0) text.Append(',');
    text.Append(FormatDecimalU32(trimmed[i], 1).Ref());
  }
  return text;
}

std::vector<std::uint32_t> ManyVersion::Trimmed() const {
  std::size_t used = counters_.size();
  while (used != 0 && counters_[used - 1] == 0) --used;
  return std::vector<std::uint32_t>(counters_.begin(), counters_.begin() + static_cast<std::ptrdiff_t>(used));
}

bool ManyVersion::Covers(const ManyVersion& other) const noexcept {
  const std::size_t n = std::max(counters_.size(), other.counters_.size());
  for (std::size_t i = 0; i < n; ++i)
    if (Counter(i) < other.Counter(i)) return false;
  return true;
}

bool ManyVersion::StrictlyCovers(const ManyVersion& other) const noexcept {
  return Covers(other) && !(*this == other);
}

bool ManyVersion::PrecedesOrEquals(const ManyVersion& other) const noexcept {
  const std::size_t n = std::max(counters_.size(), other.counters_.size());
  for (std::size_t i = 0; i < n; ++i)
    if (Counter(i) != other.Counter(i)) return Counter(i) < other.Counter(i);
  return true;
}

ManyVersion ManyVersion::Union(const ManyVersion& a, const ManyVersion& b) {
  ManyVersion result;
  result.counters_.resize(std::max(a.counters_.size(), b.counters_.size()));
  for (std::size_t i = 0; i < result.counters_.size(); ++i) result.counters_[i] = std::max(a.Counter(i), b.Counter(i));
  return result;
}

ManyVersion ManyVersion::Intersection(const ManyVersion& a, const ManyVersion& b) {
  // Counters missing from either side are zeros, as in every relation.
  ManyVersion result;
  result.counters_.resize(std::min(a.counters_.size(), b.counters_.size()));
  for (std::size_t i = 0; i < result.counters_.size(); ++i) result.counters_[i] = std::min(a.Counter(i), b.Counter(i));
  return result;
}

void ManyVersion::Write(DataWriter& writer) const {
  const std::vector<std::uint32_t> trimmed = Trimmed();
  WriteUint8(writer, static_cast<std::uint8_t>(trimmed.size()));
  for (std::uint32_t counter : trimmed) WriteUint32(writer, counter);
}

ManyVersion ManyVersion::Read(DataReader& reader) {
  std::uint8_t count = 0;
  ReadUint8(reader, count);
  if (count > MaximumCounters) throw RequiredValueWouldOverflow();
  ManyVersion version;
  version.counters_.resize(count);
  for (std::uint32_t& counter : version.counters_) ReadUint32(reader, counter);
  return version;
}

ManyVersion ManyVersion::FromBinary(ConstData bytes) {
  const std::size_t count = std::min(bytes.Length() / 4, MaximumCounters);
  ManyVersion version;
  version.counters_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* word = bytes.begin + 4 * i;
    version.counters_[i] = (std::uint32_t{word[0]} << 24) | (std::uint32_t{word[1]} << 16) |
                           (std::uint32_t{word[2]} << 8) | std::uint32_t{word[3]};
  }
  return version;
}

ManyVersion ManyVersion::FromBinary(const std::uint8_t* bytes, std::int64_t length) {
  if (length <= 0 || bytes == nullptr) return ManyVersion();
  return FromBinary(ConstData(bytes, static_cast<std::size_t>(length)));
}

void ManyVersion::ReadBinary(ConstData& range, ManyVersion& target, std::size_t& significantLength) {
  if (range.Length() > 4 * MaximumCounters) range.end = range.begin + 4 * MaximumCounters;
  // Trailing bytes short of a word are dropped with the zero words.
  std::size_t words = range.Length() / 4;
  const auto wordIsZero = [&](std::size_t k) {
    const std::uint8_t* w = range.begin + 4 * k;
    return (w[0] | w[1] | w[2] | w[3]) == 0;
  };
  while (words != 0 && wordIsZero(words - 1)) --words;
  range.end = range.begin + 4 * words;
  const ManyVersion decoded = FromBinary(range);
  for (std::size_t i = 0; i < words; ++i) target.SetCounter(i, decoded.Counter(i));
  significantLength = range.Length();
}

std::uint32_t ManyVersion::Checksum() const {
  ChecksumReceiver checksum;
  checksum.Start();
  for (std::uint32_t counter : Trimmed()) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(counter), static_cast<std::uint8_t>(counter >> 8),
                                   static_cast<std::uint8_t>(counter >> 16), static_cast<std::uint8_t>(counter >> 24)};
    checksum.Receive(ConstData(bytes, sizeof bytes));
  }
  checksum.End();
  return checksum.CheckValue();
}

std::string ManyVersion::DigestText() const {
  const AutoUString<UTF8> text = ToText();
  return HashData(ConstData(text.View()), Crypto::EVP_sha1()).ToHexStdString();
}

void ParseManyVersion(ManyVersion& target, UTF8Ref text) {
  target = ManyVersion();
  std::size_t filled = 0;
  const char* p = text.begin;
  const char* const end = text.begin + text.Length();
  while (p != end) {
    const char c = *p;
    if (c >= '0' && c <= '9') {
      std::uint64_t value = 0;
      bool tooLarge = false;
      for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        const std::uint64_t digit = static_cast<std::uint64_t>(*p - '0');
        if (value > (UINT64_MAX - digit) / 10) tooLarge = true;
        value = value * 10 + digit;
      }
      if (filled < ManyVersion::MaximumCounters)
        target.SetCounter(filled++, tooLarge ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value));
    } else if (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++p;
    } else {
      // Any other byte starts a lexeme that takes the rest of the text.
      return;
    }
  }
}

bool operator==(const ManyVersion& a, const ManyVersion& b) noexcept {
  const std::size_t n = std::max(a.counters_.size(), b.counters_.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a.Counter(i) != b.Counter(i)) return false;
  return true;
}
