// Targeting in XML: the query children ("ComputerID", "ComputerName",
// "CustomRelevance", "ComputerGroup", "AllComputers") and the group and
// relevance elements of content documents. Readers set the targeting only
// once the whole element was read, so a refused element changes nothing.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zlib/CompressedUTF8String.h"
#include "Shared/Store/SearchDefinition.h"

#include <optional>
#include <vector>

class TargetingFields;
class XMLElement;
class XMLWriter;

// Query targeting children of more than one kind in one element.
class MixedTargetingMethods : public ExceptionPL {
public:
  MixedTargetingMethods();
};

// "AllComputers" with the text "1" wins over everything read before it; a
// "ComputerGroup" lacking its name or site name is ignored. A "ComputerID"
// that is not a decimal number raises the errors of ParseUnsigned32.
void ReadTargetingXML(const XMLElement& element, TargetingFields& targeting);
// Nothing for automatic groups, untargeted objects and property targets
// other than all computers.
void WriteTargetingXML(XMLWriter& writer, const TargetingFields& targeting);
// Switches the writer's line-break escaping on for the rest of its document.
void WriteComputerGroupXML(XMLWriter& writer, UTF8Ref groupName, UTF8Ref siteName);

// A definition gathered from every "GroupRelevance" child, or none when the
// element has no such child.
void ReadGroupRelevanceElements(const XMLElement& element, std::optional<SearchDefinition>& definition);
// Appends the text of every child of that name, in document order.
void GetChildTexts(const XMLElement& element, UTF8Ref name, std::vector<CompressedUTF8String>& texts);
// One element of that name per text, as CDATA when it holds markup.
void WriteTextElements(XMLWriter& writer, UTF8Ref name, const std::vector<CompressedUTF8String>& texts);
