#include "Shared/Store/ClientSettings/ClientSettingIdentifier.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Net/URLEncoder.h"
#include "Shared/Portable/RelevanceEvaluation/Evaluation/RelevanceString.h"

#include <utility>

ClientSettingIdentifier::IdentifierScope::IdentifierScope(std::int32_t kind, UTF8Ref site)
    : kind_(kind), site_(site) {}

AutoUString<UTF8> ClientSettingIdentifier::IdentifierScope::GetDisplayText() const {
  return IsClient() ? AutoUString<UTF8>(UTF8Ref("Local")) : site_;
}

AutoUString<UTF8> ClientSettingIdentifier::IdentifierScope::GetRelevanceText() const {
  if (IsClient()) return AutoUString<UTF8>(UTF8Ref("client"));
  AutoUString<UTF8> text(UTF8Ref("site "));
  text.Append(QuoteRelevanceString(site_.Ref()).Ref());
  return text;
}

ClientSettingIdentifier::ClientSettingIdentifier(UTF8Ref name) : name_(name) {}

ClientSettingIdentifier::ClientSettingIdentifier(UTF8Ref name, IdentifierScope scope)
    : name_(name), scope_(std::move(scope)) {}

bool ClientSettingIdentifier::Less(const ClientSettingIdentifier& a, const ClientSettingIdentifier& b) {
  const int names = CompareIgnoringCase(a.name_.Ref(), b.name_.Ref());
  if (names != 0) return names < 0;
  if (a.scope_.IsClient() && b.scope_.IsClient()) return false;
  return a.scope_.GetRelevanceText().Ref() < b.scope_.GetRelevanceText().Ref();
}

ClientSettingIdentifier AutoSelectableRelaySetting() {
  return ClientSettingIdentifier(UTF8Ref("_ORVRelay_Selection_AutoSelectableRelay"));
}
ClientSettingIdentifier AffiliationAdvertisementListSetting() {
  return ClientSettingIdentifier(UTF8Ref("_ORVRelay_Register_Affiliation_AdvertisementList"));
}
ClientSettingIdentifier RelayPrioritySetting() {
  return ClientSettingIdentifier(UTF8Ref("_ORVRelay_Selection_RelayPriority"));
}
ClientSettingIdentifier RelayWeightSetting() {
  return ClientSettingIdentifier(UTF8Ref("_ORVRelay_Selection_RelayWeight"));
}

const std::set<std::string>& PasswordClientSettingNames() {
  static const std::set<std::string> names{"_ORVRelay_Comm_KeyExchangePassword",
                                           "_ORVRelay_Comm_OneTimeKeyExchangePasswords"};
  return names;
}

AutoUString<UTF8> PrefixWithDoubleUnderscore(UTF8Ref text) {
  AutoUString<UTF8> prefixed(UTF8Ref("__"));
  prefixed.Append(text);
  return prefixed;
}

AutoUString<UTF8> EncodeSettingText(UTF8Ref text) {
  static const CharacterClass kept =
      CharacterClass().AddRange('a', 'z').AddRange('A', 'Z').AddRange('0', '9').Add('_').Add('-').Add(' ');
  return URLEncode(text.AsData(), kept);
}
