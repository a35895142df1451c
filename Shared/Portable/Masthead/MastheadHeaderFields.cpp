#include "Shared/Portable/Masthead/MastheadHeaderFields.h"

#include <utility>

void MastheadHeaderFields::Reset() {
  const std::uint32_t version = formatVersion;
  *this = MastheadHeaderFields();
  formatVersion = version;
}

void MastheadHeaderFields::FlushOmittedSite() {
  if (omittedSitePending.Empty()) return;
  omittedSites.push_back(omittedSitePending.ToString());
  omittedSitePending.Clear();
}
