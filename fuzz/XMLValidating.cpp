// The validating XML parser, with no schema and with a small schema in a
// temporary file (the first input byte chooses), building the element tree.
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLLibrary.h"
#include "Shared/Portable/XML/XMLParser.h"
#include "fuzz/FuzzSupport.h"

#include <exception>

namespace {

const char Schema[] = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="a">
    <xs:complexType>
      <xs:sequence><xs:element name="b" type="xs:int" maxOccurs="unbounded"/></xs:sequence>
      <xs:attribute name="x" type="xs:string"/>
    </xs:complexType>
  </xs:element>
</xs:schema>)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static XMLLibraryToken library = StartXMLLibrary();
  static const FileLocation schema = [] {
    FuzzFolder::WriteFile("a.xsd", reinterpret_cast<const std::uint8_t*>(Schema), sizeof Schema - 1);
    return FuzzFolder::Location("a.xsd");
  }();
  const bool validate = (data[0] & 1) != 0;
  try {
    (void)ParseXMLDocument(FuzzBytes(data + 1, size - 1), validate ? &schema : nullptr);
  } catch (const std::exception&) {
    // XMLParsingError and the like.
  }
  return 0;
}
