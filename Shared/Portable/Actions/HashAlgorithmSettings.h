// The digest algorithms this process accepts for downloads, in order of
// preference, and the choice of an algorithm among them. The list is shared by
// every thread; readers take a copy, so a later change never alters a parse
// that is already running.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

class HashAlgorithmSettings {
public:
  static HashAlgorithmSettings& Instance();

  // "sha256" then "sha1" until the site's settings replace them.
  std::vector<std::string> DownloadAlgorithms() const;
  void SetDownloadAlgorithms(std::vector<std::string> names);

private:
  HashAlgorithmSettings();

  mutable std::mutex lock_;
  std::vector<std::string> downloadAlgorithms_;
};

// The chosen position before any algorithm was accepted in preferring mode.
inline constexpr std::size_t NoHashAlgorithmChosen = std::numeric_limits<std::size_t>::max();

// Whether `argument` ("name" or "name:value") names an algorithm of `allowed`
// (ASCII case ignored) that the system can compute and that improves on
// `chosen`: with preferEarlier its position must be below `chosen`, without it
// not below. On success `chosen` becomes its position.
bool ChooseHashAlgorithm(const std::vector<std::string>& allowed, UTF8Ref argument, bool preferEarlier,
                         std::size_t& chosen);
