#include "Shared/Store/ContentItems/ContentTextTable.h"

bool ContentTextTable::KeyLess::operator()(const std::pair<SiteIdentity, std::string>& a,
                                           const std::pair<SiteIdentity, std::string>& b) const noexcept {
  const SiteIdentityLess siteLess;
  if (siteLess(a.first, b.first)) return true;
  if (siteLess(b.first, a.first)) return false;
  return a.second < b.second;
}

void ContentTextTable::Set(const SiteIdentity& site, UTF8Ref key, UTF8Ref text) {
  texts_[{site, key.ToStdString()}] = text.ToStdString();
}

AutoUString<UTF8> ContentTextTable::Lookup(const SiteIdentity& site, UTF8Ref key, UTF8Ref defaultText) const {
  const auto found = texts_.find({site, key.ToStdString()});
  return AutoUString<UTF8>(found == texts_.end() ? defaultText : UTF8Ref(found->second));
}
