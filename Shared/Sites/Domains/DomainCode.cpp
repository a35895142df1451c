#include "Shared/Sites/Domains/DomainCode.h"

#include "Shared/CustomSites/CustomSiteName.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Store/SearchDefinitionXML.h"

std::uint32_t ReadFourCharCodeXML(const XMLElement& element) { return ParseDomainID(element.GetText()); }

void WriteFourCharCodeXML(XMLWriter& writer, UTF8Ref elementName, std::uint32_t code) {
  if (code == 0) return;
  writer.StartElement(elementName).WriteText(FourCharCodeToText(code).Ref()).EndElement();
}

std::unique_ptr<CustomSiteName> CloneCustomSiteName(const CustomSiteName* name) {
  return name ? std::make_unique<CustomSiteName>(*name) : nullptr;
}
