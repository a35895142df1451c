// A version vector: up to 128 unsigned counters, one per contributor. Missing
// trailing counters count as zeros, so {1, 2} equals {1, 2, 0}; the text form
// leaves trailing zeros out ("1,2"), and an all-zero vector writes nothing.
// The relations compare counter by counter, so two vectors may be unordered
// by Covers both ways; PrecedesOrEquals is the total (lexicographic) order.
// The database columns hold the counters big-endian, at most 512 bytes.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <string>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class DataReader;
class DataWriter;

class ManyVersion {
public:
  static constexpr std::size_t MaximumCounters = 128;

  ManyVersion() = default;
  // Raises std::length_error for more than 128 counters.
  ManyVersion(std::initializer_list<std::uint32_t> counters);

  // The counter at the index; 0 beyond the stored ones.
  std::uint32_t Counter(std::size_t index) const noexcept;
  // Raises std::out_of_range for an index of 128 or more.
  void SetCounter(std::size_t index, std::uint32_t value);

  bool IsZero() const noexcept;
  // Decimal counters separated by commas, trailing zeros left out.
  AutoUString<UTF8> ToText() const;

  // The stored counters without the trailing zeros.
  std::vector<std::uint32_t> Trimmed() const;

  // Every counter of this vector is at least the same counter of the other.
  bool Covers(const ManyVersion& other) const noexcept;
  // Covers and differs.
  bool StrictlyCovers(const ManyVersion& other) const noexcept;
  // At the first counter where the two differ this one is smaller; equal
  // vectors qualify too.
  bool PrecedesOrEquals(const ManyVersion& other) const noexcept;
  // The counter-wise maximum and minimum.
  static ManyVersion Union(const ManyVersion& a, const ManyVersion& b);
  static ManyVersion Intersection(const ManyVersion& a, const ManyVersion& b);

  // The byte form: a count n, then the n trimmed counters, 32-bit
  // little-endian.
  void Write(DataWriter& writer) const;
  // Raises RequiredValueWouldOverflow for a count above 128 and NoMoreData for
  // a short stream.
  static ManyVersion Read(DataReader& reader);
  // The database form: big-endian 32-bit counters, at most 128 of them; bytes
  // beyond 512 and a trailing partial counter are ignored.
  static ManyVersion FromBinary(ConstData bytes);
  // The same with the length a database driver reports: a negative one (a
  // NULL column) gives the zero vector.
  static ManyVersion FromBinary(const std::uint8_t* bytes, std::int64_t length);
  // Drops trailing zero words from the range (storing the shortened range
  // back), decodes the rest into the target's counters of the same index and
  // leaves its other counters as they were. The range is first cut to 512
  // bytes. `significantLength` receives the shortened length in bytes.
  static void ReadBinary(ConstData& range, ManyVersion& target, std::size_t& significantLength);
  // CRC-32/BZIP2 over the trimmed counters, each as four bytes least
  // significant first; the zero vector gives 0.
  std::uint32_t Checksum() const;

  // The SHA-1 digest of the text form in lower-case hexadecimal, for names of
  // files that belong to one vector. Needs the cryptographic library bound.
  std::string DigestText() const;

  friend bool operator==(const ManyVersion& a, const ManyVersion& b) noexcept;

private:
  std::vector<std::uint32_t> counters_;
};

// Reads the text form leniently; no text is refused: numerals fill the counters in
// order (the low 32 bits of each; 4294967295 for one beyond 64 bits, numerals
// past the 128th dropped), "," and blanks (tab, LF, CR, space) are skipped and
// any other byte ends the text. Counters not filled are 0.
void ParseManyVersion(ManyVersion& target, UTF8Ref text);
