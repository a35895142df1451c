// A site or server URL with its last path component, which names the site
// (a store name: "actionsite", "opsite12", "mailboxsite7", "CustomSite_..."
// or any other name for an external site). Sibling sites share everything but
// that component, so MakeURL builds the URL of any site on the same server.
#pragma once

#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>
#include <cstdint>

class BaseURL {
public:
  explicit BaseURL(UTF8Ref url);
  static BaseURL BaseURLFromParts(UTF8Ref url) { return BaseURL(url); }

  // A parse view over this object's copy of the URL text.
  URLInfo URL() const noexcept { return URLInfo(text_.Ref()); }
  // The last component of the path; empty when the URL has no path.
  UTF8Ref GetPath() const noexcept;

  bool IsActionSite() const noexcept;
  bool IsCustomSite() const noexcept;
  bool IsMailboxSite() const noexcept;
  bool IsOperatorSite() const noexcept;
  // A named last component that is none of the four kinds above.
  bool IsExternalSite() const noexcept;

  // The number after the prefix; the decimal parse errors when there is none,
  // so callers test the kind first.
  std::uint32_t GetMailboxComputerID() const;
  std::uint32_t GetOperatorNumber() const;

  // The URL with name in place of the last path component: scheme and
  // authority kept, query and fragment dropped.
  static AutoUString<UTF8> MakeURL(const BaseURL& base, UTF8Ref name);
  static AutoUString<UTF8> ActionSiteURL(const BaseURL& base);

private:
  AutoUString<UTF8> text_;
  // The last component as offsets into text_, so copies stay valid.
  std::size_t lastBegin_ = 0;
  std::size_t lastEnd_ = 0;
};

AutoUString<UTF8> MailboxSiteURL(UTF8Ref url, std::uint32_t computerID);
