#include "Shared/Sites/Subscription/SiteSubscription.h"

#include "Shared/Portable/Text/UStringReceiver.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Written(const SiteSubscription& subscription) {
  AutoUString<UTF8> text;
  UStringReceiver<AutoUString<UTF8>> receiver(text);
  XMLWriter writer(receiver, XMLLayout::Compact);
  writer.StartDocument().StartElement("Subscription");
  WriteSiteSubscriptionXML(writer, subscription);
  writer.EndElement().Finish(true);
  const std::string document = text.ToStdString();
  return document.substr(document.find("<Subscription"));
}

}  // namespace

TEST(SiteSubscriptionXMLTest, ModeTexts) {
  for (std::uint32_t mode = 0; mode < 4; ++mode)
    EXPECT_EQ(SubscriptionModeFromText(SubscriptionModeText(mode)), mode);
  EXPECT_EQ(SubscriptionModeText(9).View(), "None");
  EXPECT_EQ(SubscriptionModeFromText("all"), SubscriptionMode::None);
}

TEST(SiteSubscriptionXMLTest, ReadsTheLastModeAndTheGroupOnlyForCustom) {
  const auto custom = ParseXMLDocumentRapid(
      "<Subscription><Mode>All</Mode><Mode>Custom</Mode>"
      "<CustomGroup JoinByIntersection=\"true\"></CustomGroup></Subscription>");
  SiteSubscription subscription;
  ReadSiteSubscriptionXML(*custom, subscription);
  EXPECT_EQ(subscription.mode, SubscriptionMode::Custom);
  EXPECT_TRUE(subscription.customGroup.joinByIntersection);
  EXPECT_NE(subscription.groupText.View().find("SearchFilter"), std::string_view::npos);
  EXPECT_EQ(Written(subscription).substr(0, 40), "<Subscription><Mode>Custom</Mode><Custom");

  const auto all = ParseXMLDocumentRapid("<Subscription><Mode>All</Mode><CustomGroup/></Subscription>");
  SiteSubscription kept = subscription;
  ReadSiteSubscriptionXML(*all, kept);
  EXPECT_EQ(kept.mode, SubscriptionMode::All);
  EXPECT_TRUE(kept.customGroup.joinByIntersection);
  EXPECT_EQ(Written(kept), "<Subscription><Mode>All</Mode></Subscription>");
}
