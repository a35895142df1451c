#include "Shared/CustomSites/BaseURL.h"

#include "Shared/Portable/Net/URLBuilder.h"
#include "Shared/Portable/Net/URLPathIterator.h"
#include "Shared/Store/SiteStoreNames.h"

#include <vector>

BaseURL::BaseURL(UTF8Ref url) : text_(url) {
  const URLInfo info(text_.Ref());
  if (!info.HasPath()) return;
  const URLPathIterator last = URLPathIterator::FromEnd(info.GetPath());
  if (last.AtEnd()) return;
  const UTF8Ref component = last.Current().Segment();
  lastBegin_ = static_cast<std::size_t>(component.begin - text_.Ref().begin);
  lastEnd_ = lastBegin_ + component.Length();
}

UTF8Ref BaseURL::GetPath() const noexcept {
  const UTF8Ref text = text_.Ref();
  return UTF8Ref(text.begin + lastBegin_, text.begin + lastEnd_);
}

bool BaseURL::IsActionSite() const noexcept { return IsActionSiteStoreName(GetPath()); }
bool BaseURL::IsCustomSite() const noexcept { return IsCustomSiteStoreName(GetPath()); }
bool BaseURL::IsMailboxSite() const noexcept { return IsMailboxSiteStoreName(GetPath()); }
bool BaseURL::IsOperatorSite() const noexcept { return IsOperatorSiteStoreName(GetPath()); }

bool BaseURL::IsExternalSite() const noexcept {
  return !GetPath().Empty() && !IsActionSite() && !IsCustomSite() && !IsMailboxSite() && !IsOperatorSite();
}

std::uint32_t BaseURL::GetMailboxComputerID() const { return MailboxSiteStoreNameComputerID(GetPath()); }
std::uint32_t BaseURL::GetOperatorNumber() const { return OperatorSiteStoreNameUserID(GetPath()); }

AutoUString<UTF8> BaseURL::MakeURL(const BaseURL& base, UTF8Ref name) {
  const URLInfo url = base.URL();
  URLBuilder builder;
  if (url.HasScheme()) builder.SetScheme(url.GetScheme());
  if (url.HasAuthority()) builder.SetAuthority(url.GetAuthority());
  URLPathBuilder path = builder.GetPathBuilder();
  if (url.HasPath()) {
    std::vector<UTF8Ref> components;
    for (URLPathIterator it(url.GetPath()); !it.AtEnd(); it.Next()) components.push_back(it.Current().Segment());
    if (!components.empty()) components.pop_back();
    for (const UTF8Ref component : components) path.AppendComponent(component);
  }
  path.AppendComponent(name);
  path.Result();
  return builder.GetURL();
}

AutoUString<UTF8> BaseURL::ActionSiteURL(const BaseURL& base) { return MakeURL(base, ActionSiteStoreName()); }

AutoUString<UTF8> MailboxSiteURL(UTF8Ref url, std::uint32_t computerID) {
  return BaseURL::MakeURL(BaseURL(url), MailboxSiteStoreName(computerID).Ref());
}
