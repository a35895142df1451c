#include "Shared/Portable/MIME/ManyVersion.h"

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

std::string ManyVersion::DigestText() const {
  const AutoUString<UTF8> text = ToText();
  return HashData(ConstData(text.View()), Crypto::EVP_sha1()).ToHexStdString();
}

bool operator==(const ManyVersion& a, const ManyVersion& b) noexcept {
  const std::size_t n = std::max(a.counters_.size(), b.counters_.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a.Counter(i) != b.Counter(i)) return false;
  return true;
}
