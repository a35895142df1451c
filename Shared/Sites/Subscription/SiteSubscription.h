// Which computers a site's subscription action reaches: all, none, the ones
// an operator subscribes by hand (ad hoc: no automatic action at all), or the
// members of a custom group. Mode values other than the four behave as None.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/SearchDefinition.h"

#include <cstdint>

class XMLElement;
class XMLWriter;

struct SubscriptionMode {
  static constexpr std::uint32_t All = 0;
  static constexpr std::uint32_t None = 1;
  static constexpr std::uint32_t AdHoc = 2;
  static constexpr std::uint32_t Custom = 3;
};

struct SiteSubscription {
  std::uint32_t mode = SubscriptionMode::None;
  // Only meaningful for Custom.
  SearchDefinition customGroup;
  // The custom group as its "SearchFilter" document, as the site tables keep it.
  AutoUString<UTF8> groupText;
};

// "All", "None", "AdHoc", "Custom"; any other value gives "None".
UTF8Ref SubscriptionModeText(std::uint32_t mode) noexcept;
// Any other text gives None.
std::uint32_t SubscriptionModeFromText(UTF8Ref text) noexcept;

// The last "Mode" child sets the mode; when that is Custom, each
// "CustomGroup" child is read into the custom group and the group text is
// made from it. Other modes leave the group and its text as they were.
void ReadSiteSubscriptionXML(const XMLElement& element, SiteSubscription& subscription);
// "Mode", and for Custom the "CustomGroup", into the element open in the writer.
void WriteSiteSubscriptionXML(XMLWriter& writer, const SiteSubscription& subscription);
