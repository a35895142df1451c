#include "Shared/CustomSites/CustomSiteName.h"

#include "Shared/CustomSites/BaseURL.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Ascii/UTF8Characters.h"
#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/Net/RelayProtocol.h"
#include "Shared/Portable/Net/URLEncoder.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Bytes that pass into a store name unescaped.
constexpr CharacterClass storeNameSet =
    CharacterClass().AddRange('A', 'Z').AddRange('a', 'z').AddRange('0', '9').Add('_');

// The store name of a name of at most the maximum length, or nothing when the
// result is too long.
bool TryStoreName(UTF8Ref name, AutoUString<UTF8>& result) {
  std::string blanksReplaced(name.View());
  std::replace(blanksReplaced.begin(), blanksReplaced.end(), ' ', '_');
  // Characters the deployment's set lacks become "{U+XXXX}", so distinct
  // names keep distinct store names.
  const auto encoded = TranscodeCharacterSet(DeploymentTextEncoding(), UTF8Ref(blanksReplaced),
                                             InvalidCharacterAction::Escape);
  std::string storeName(CustomSitePrefix);
  storeName += URLEncodeToStdString(encoded.Ref().AsData(), storeNameSet);
  std::replace(storeName.begin(), storeName.end(), '%', '-');
  if (storeName.size() > CustomSiteName::MaximumStoreNameLength()) return false;
  result.Assign(UTF8Ref(storeName));
  return true;
}

}  // namespace

bool IsValidSiteName(UTF8Ref name) noexcept {
  const std::string_view text = name.View();
  if (text.find_first_of("\"\n") != std::string_view::npos) return false;
  if (CountUTF8Characters(name) > CustomSiteName::MaximumNameLength()) return false;
  return text.empty() || text.back() != ' ';
}

AutoUString<UTF8> CustomSiteStoreName(UTF8Ref siteName) {
  UTF8Ref name = siteName;
  std::size_t characters = CountUTF8Characters(name);
  if (characters > CustomSiteName::MaximumNameLength()) {
    LogRequirementFailure(__FILE__, __LINE__,
                          "( CharLength( siteName ) > CustomSiteName::MaximumNameLength() ) == false");
    characters = CustomSiteName::MaximumNameLength();
    name.end = name.begin + UTF8ByteOffsetOfCharacter(name, characters);
  }
  // Each round drops the last character, so the loop ends at the latest with
  // the empty name, whose store name is the prefix alone.
  AutoUString<UTF8> result;
  while (!TryStoreName(name, result)) {
    --characters;
    name.end = name.begin + UTF8ByteOffsetOfCharacter(name, characters);
  }
  return result;
}

CustomSiteName::CustomSiteName(UTF8Ref siteName) : name_(siteName), storeName_(CustomSiteStoreName(siteName)) {
  if (!IsValidSiteName(siteName)) ThrowRequirementFailure(__FILE__, __LINE__, "IsValidSiteName( siteName )");
}

void CustomSiteName::WriteJSON(JSONWriter& writer) const { writer.WriteString(name_.Ref()); }

bool operator==(const CustomSiteName& a, const CustomSiteName& b) noexcept {
  return EqualsIgnoringCase(a.Name(), b.Name());
}

bool operator<(const CustomSiteName& a, const CustomSiteName& b) noexcept {
  return CompareIgnoringCase(a.Name(), b.Name()) < 0;
}

AutoUString<UTF8> CustomSiteURL(UTF8Ref url, const CustomSiteName& site) {
  return BaseURL::MakeURL(BaseURL::BaseURLFromParts(url), site.StoreName());
}
