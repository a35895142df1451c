#include "Shared/Portable/Actions/HashAlgorithmSettings.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"

#include <string_view>
#include <utility>

HashAlgorithmSettings& HashAlgorithmSettings::Instance() {
  static HashAlgorithmSettings settings;
  return settings;
}

HashAlgorithmSettings::HashAlgorithmSettings() : downloadAlgorithms_{"sha256", "sha1"} {}

std::vector<std::string> HashAlgorithmSettings::DownloadAlgorithms() const {
  std::lock_guard<std::mutex> guard(lock_);
  return downloadAlgorithms_;
}

void HashAlgorithmSettings::SetDownloadAlgorithms(std::vector<std::string> names) {
  std::lock_guard<std::mutex> guard(lock_);
  downloadAlgorithms_ = std::move(names);
}

bool ChooseHashAlgorithm(const std::vector<std::string>& allowed, UTF8Ref argument, bool preferEarlier,
                         std::size_t& chosen) {
  const std::string_view text = argument.View();
  const UTF8Ref algorithm(text.substr(0, text.find(':')));
  if (algorithm.Empty()) return false;
  for (std::size_t position = 0; position < allowed.size(); ++position) {
    if (!EqualsIgnoringCase(algorithm, UTF8Ref(allowed[position]))) continue;
    if (preferEarlier ? position >= chosen : position < chosen) return false;
    if (!IsSupportedHashAlgorithm(HashAlgorithmFromMicalg(algorithm))) return false;
    chosen = position;
    return true;
  }
  return false;
}
