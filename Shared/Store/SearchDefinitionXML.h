// The "SearchFilter" document of a search definition, the names of search
// filter types, and the by-reference form of a definition for export.
// Malformed numbers, comparisons and domain identifiers never fail: they read
// as 0 or as the component's defaults.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/SearchDefinition.h"

#include <cstdint>
#include <vector>

class XMLElement;
class XMLWriter;

// A document whose root element is not "SearchFilter".
class InvalidSearchDefinitionXML : public DebuggableException {};
// A filter type name outside the table, or a type that has no name to write.
class InvalidSearchFilterType : public DebuggableException {};

// Exact, case-sensitive. "Site" (10) is read but has no name on writing.
SearchFilterType SearchFilterTypeFromName(UTF8Ref name);
UTF8Ref SearchFilterTypeName(SearchFilterType type);

// A domain identifier's text: four bytes below 128, the first in the high
// byte; anything else is 0.
std::uint32_t ParseDomainID(UTF8Ref text) noexcept;
// The reverse: the four bytes, first the high one; the empty text for 0 or
// when a byte is 128 or more.
AutoUString<UTF8> FourCharCodeToText(std::uint32_t code);

SearchDefinition ParseSearchDefinitionXML(UTF8Ref text);
AutoUString<UTF8> SearchDefinitionToXML(const SearchDefinition& definition);

// The join flag (always assigned), the domain identifier (when present) and
// the component children of an element.
void ReadSearchDefinitionElement(const XMLElement& element, SearchDefinition& definition);
// The attributes and component elements, into the element open in the writer.
void WriteSearchDefinitionElement(XMLWriter& writer, const SearchDefinition& definition);
// Appends the component children; children of other names are skipped.
void ReadSearchComponentElements(const XMLElement& element, std::vector<SearchComponent>& components);
void WriteSearchComponentElements(XMLWriter& writer, const std::vector<SearchComponent>& components);

// A deep copy that names groups and properties instead of numbering them:
// group-name components become group references and property components
// property references, their identifiers zeroed.
SearchDefinition MakeSearchDefinitionByReference(const SearchDefinition& definition);
