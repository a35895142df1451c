#include "Shared/Sites/Subscription/SiteSubscription.h"

#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Store/ForEachChildElement.h"
#include "Shared/Store/SearchDefinitionXML.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 4> ModeTexts = {"All", "None", "AdHoc", "Custom"};

}  // namespace

UTF8Ref SubscriptionModeText(std::uint32_t mode) noexcept {
  return UTF8Ref(mode < ModeTexts.size() ? ModeTexts[mode] : ModeTexts[SubscriptionMode::None]);
}

std::uint32_t SubscriptionModeFromText(UTF8Ref text) noexcept {
  for (std::uint32_t mode = 0; mode < ModeTexts.size(); ++mode)
    if (text.View() == ModeTexts[mode]) return mode;
  return SubscriptionMode::None;
}

void ReadSiteSubscriptionXML(const XMLElement& element, SiteSubscription& subscription) {
  ForEachChildElement(element, "Mode",
                      [&](const XMLElement& mode) { subscription.mode = SubscriptionModeFromText(mode.GetText()); });
  if (subscription.mode != SubscriptionMode::Custom) return;
  ForEachChildElement(element, "CustomGroup", [&](const XMLElement& group) {
    ReadSearchDefinitionElement(group, subscription.customGroup);
  });
  subscription.groupText = SearchDefinitionToXML(subscription.customGroup);
}

void WriteSiteSubscriptionXML(XMLWriter& writer, const SiteSubscription& subscription) {
  writer.StartElement("Mode").WriteText(SubscriptionModeText(subscription.mode)).EndElement();
  if (subscription.mode != SubscriptionMode::Custom) return;
  writer.StartElement("CustomGroup");
  WriteSearchDefinitionElement(writer, subscription.customGroup);
  writer.EndElement();
}
