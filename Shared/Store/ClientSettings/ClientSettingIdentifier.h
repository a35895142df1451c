// The key of a client setting: its name with the scope it applies to, the
// whole client or one site the client subscribes to. Keys are ordered by name
// without regard to ASCII case, then by scope, so two settings whose names
// differ only in case are the same key.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <set>
#include <string>

class ClientSettingIdentifier {
public:
  class IdentifierScope {
  public:
    // The client scope.
    IdentifierScope() = default;
    // A site scope: any kind but 0, with the site's text (its URL).
    IdentifierScope(std::int32_t kind, UTF8Ref site);

    bool IsClient() const noexcept { return kind_ == 0; }
    // "Local" for the client, the site text for a site.
    AutoUString<UTF8> GetDisplayText() const;
    // "client", or "site " and the site text as a relevance string literal.
    AutoUString<UTF8> GetRelevanceText() const;

  private:
    std::int32_t kind_ = 0;
    AutoUString<UTF8> site_;
  };

  // A setting of the client scope.
  explicit ClientSettingIdentifier(UTF8Ref name);
  ClientSettingIdentifier(UTF8Ref name, IdentifierScope scope);

  UTF8Ref Name() const noexcept { return name_.Ref(); }
  const IdentifierScope& Scope() const noexcept { return scope_; }

  // Names compared ignoring ASCII case; on equal names the scopes' relevance
  // texts byte by byte, a proper prefix first.
  static bool Less(const ClientSettingIdentifier& a, const ClientSettingIdentifier& b);

private:
  AutoUString<UTF8> name_;
  IdentifierScope scope_;
};

// The order of ClientSettingIdentifier::Less, for ordered containers.
struct ClientSettingIdentifierLess {
  bool operator()(const ClientSettingIdentifier& a, const ClientSettingIdentifier& b) const {
    return ClientSettingIdentifier::Less(a, b);
  }
};

// The client settings that the relay selection and registration read.
ClientSettingIdentifier AutoSelectableRelaySetting();
ClientSettingIdentifier AffiliationAdvertisementListSetting();
ClientSettingIdentifier RelayPrioritySetting();
ClientSettingIdentifier RelayWeightSetting();

// The client settings whose values are key-exchange passwords. Their values
// are secrets: store them protected and never log or show them.
const std::set<std::string>& PasswordClientSettingNames();

// "__" and the text: the form of reserved setting names.
AutoUString<UTF8> PrefixWithDoubleUnderscore(UTF8Ref text);

// Percent-encodes every byte but ASCII letters, digits, "_", "-" and the
// space: the form of setting names and values inside settings action scripts.
AutoUString<UTF8> EncodeSettingText(UTF8Ref text);
