// The values of a masthead's headers, as the masthead reader stores them while
// the document streams past. Text fields hold at most their capacity in bytes:
// a longer value is cut there without error. Reset gives every field the value
// a masthead without that header has.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The masthead format version this reader understands.
inline constexpr std::uint32_t MastheadFormatVersion = 2;
// One day in microseconds: the update frequency of a masthead that names none.
inline constexpr std::int64_t DefaultMastheadUpdateFrequency = 86400LL * 1000000LL;

// A text of at most N bytes held in place.
template <std::size_t N>
class MastheadText {
public:
  static constexpr std::size_t Capacity = N;

  ConstData Data() const noexcept { return ConstData(bytes_.data(), bytes_.data() + length_); }
  UTF8Ref Text() const noexcept {
    const auto* begin = reinterpret_cast<const char*>(bytes_.data());
    return UTF8Ref(begin, begin + length_);
  }
  std::string ToString() const { return std::string(Text().View()); }
  bool Empty() const noexcept { return length_ == 0; }
  void Clear() noexcept { length_ = 0; }
  // Cut at the capacity.
  void Assign(ConstData text) noexcept {
    length_ = 0;
    Append(text);
  }
  // Appends what still fits; the rest is dropped.
  void Append(ConstData text) noexcept {
    for (const std::uint8_t* p = text.begin; p < text.end && length_ < N; ++p) bytes_[length_++] = *p;
  }

private:
  std::array<std::uint8_t, N> bytes_{};
  std::size_t length_ = 0;
};

// The ways a masthead compares its own version with MastheadFormatVersion.
enum class MastheadVersionComparison : std::int32_t { None = 0, Lower = 1, Equal = 2, Higher = 3 };

struct MastheadHeaderFields {
  std::uint32_t formatVersion = MastheadFormatVersion;
  MastheadText<256> organizationCommonName, organization, from, subject, webPage, bbs, location, gatherURL, siteName;
  // Microseconds.
  std::int64_t updateFrequency = DefaultMastheadUpdateFrequency;
  MastheadText<256> absoluteDirectory;
  MastheadText<256> date;
  MastheadText<512> assertion;
  MastheadText<512> codicil;
  MastheadText<256> reportURL, mirrorGatherURL, mirrorDownloadURL, registrationURL;
  std::string relevance;
  MastheadText<32> actionLockController;
  MastheadText<32> actionLockInitial;
  // The last omit-site value, not yet moved into omittedSites.
  MastheadText<256> omittedSitePending;
  std::vector<std::string> omittedSites;
  // The raw header values; the lists are derived from them on first use.
  std::string downloadHashText;
  std::vector<std::string> downloadHashList;
  std::string signatureHashText;
  std::vector<std::string> signatureHashList;
  std::string tlsCiphers;
  std::uint32_t serialNumber = 0;
  MastheadVersionComparison versionComparison = MastheadVersionComparison::None;
  std::uint32_t uniqueSiteID = 0;
  std::uint32_t requireFIPS = 0;
  std::uint32_t requireTLS12 = 0;
  std::uint32_t archiveAllowUTF8 = 0;
  MastheadText<256> qdxCharset, reportCharset;
  MastheadText<8> minimumClientLevel;
  MastheadText<16> minimumRelayLevel;
  MastheadText<256> fallbackServer;

  // Every field but formatVersion back to the value of an absent header.
  void Reset();
  // Moves a pending omit-site value into the list.
  void FlushOmittedSite();

  UTF8Ref SiteName() const noexcept { return siteName.Text(); }
};
