// The deployment settings a masthead carries, as the typed record the root
// server and the REST interface read: port, update period, action-lock
// defaults, character sets, FIPS and TLS requirements, client and relay
// levels. A record made without a masthead holds the defaults.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstdint>
#include <string>

class Masthead;

// The period words, by index: "Fifteen Minutes" ... "Two Months".
inline constexpr std::size_t MastheadPeriodWordCount = 11;
extern const char* const MastheadPeriodWords[MastheadPeriodWordCount];

// Microseconds of a period word, as the masthead reader stores it; one day
// for a text that is no period word.
std::int64_t PeriodWordValue(ConstData word) noexcept;

struct MastheadSettings {
  MastheadSettings();
  explicit MastheadSettings(Masthead& masthead);

  std::uint32_t port = 52311;
  std::int32_t updateFrequencyIndex = 5;  // "Day"
  // 0 console, 1 client, 2 nobody.
  std::int32_t actionLockController = 0;
  // 0 locked, 1 locked for initialLockMinutes, 2 unlocked.
  std::int32_t initialLockMode = 2;
  std::uint32_t initialLockMinutes = 5;
  std::string omittedSite;
  bool archiveAllowUTF8 = false;
  std::string qdxCharset;
  std::string reportCharset = "utf-8";
  bool requireFIPS = false;
  bool signatureExcludesSHA1 = false;
  bool downloadExcludesSHA1 = false;
  bool requireTLS12 = false;
  std::string minimumClientLevel;
  std::string minimumRelayLevel;
  std::string tlsCiphers;
  std::string fallbackServer;
};
