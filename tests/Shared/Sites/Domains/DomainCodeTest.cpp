#include "Shared/Sites/Domains/DomainCode.h"

#include "Shared/CustomSites/CustomSiteName.h"
#include "Shared/Portable/Text/UStringReceiver.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Store/SearchDefinitionXML.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Written(std::uint32_t code) {
  AutoUString<UTF8> text;
  UStringReceiver<AutoUString<UTF8>> receiver(text);
  XMLWriter writer(receiver, XMLLayout::Compact);
  writer.StartDocument().StartElement("Item");
  WriteFourCharCodeXML(writer, "Domain", code);
  writer.EndElement().Finish(true);
  const std::string document = text.ToStdString();
  return document.substr(document.find("<Item"));
}

}  // namespace

TEST(DomainCodeTest, TextOfCodes) {
  EXPECT_EQ(FourCharCodeToText(DefaultDomainCode).View(), "ORV ");
  EXPECT_EQ(FourCharCodeToText(0).View(), "");
  EXPECT_EQ(FourCharCodeToText(0xC3414141u).View(), "");
  EXPECT_EQ(ParseDomainID("ORV "), DefaultDomainCode);
  EXPECT_EQ(ParseDomainID("ORV"), 0u);
  EXPECT_EQ(ParseDomainID("ORVXY"), 0u);
  EXPECT_EQ(ParseDomainID(""), 0u);
}

TEST(DomainCodeTest, XMLFormRoundTripsEveryValidCode) {
  EXPECT_EQ(Written(0), "<Item></Item>");
  EXPECT_EQ(Written(0xC3414141u), "<Item><Domain></Domain></Item>");
  for (const std::uint32_t code : {DefaultDomainCode, 0x41424344u, 0x41422043u}) {
    const std::string document = Written(code);
    const auto element = ParseXMLDocumentRapid(UTF8Ref(document));
    EXPECT_EQ(ReadFourCharCodeXML(element->GetChild("Domain")), code) << document;
  }
}

TEST(DomainCodeTest, ClonesOutliveTheirSource) {
  EXPECT_EQ(CloneCustomSiteName(nullptr), nullptr);
  auto source = std::make_unique<CustomSiteName>("Tools Site");
  const auto clone = CloneCustomSiteName(source.get());
  source.reset();
  EXPECT_EQ(clone->Name().View(), "Tools Site");
}
