// The XML forms of baseline components: the "BaselineComponentCollection"
// element inside a content item, and the standalone document that a baseline
// stores as its "ComponentsXML" field. A component element with child elements
// is read in full; one without is a link to its source, to be filled later.
// Inside a content item Index restarts at 0 in every group; in the standalone
// document it runs across all groups.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/Baselines/BaselineComponent.h"

#include <vector>

class XMLElement;
class XMLWriter;

// A standalone document whose root element is not "BaselineComponentCollection".
class InvalidBaselineComponentCollectionXML : public DebuggableException {};

// Reads the "Name" attribute, appends the components and numbers them from 0.
void ReadBaselineComponentGroup(const XMLElement& element, BaselineComponentGroup& group);
// The "Name" attribute (unless empty) and the component elements, into the
// open "BaselineComponentGroup" element.
void WriteBaselineComponentGroup(XMLWriter& writer, const BaselineComponentGroup& group);

// Appends one component per "BaselineComponent" child; "IncludeInRelevance" is
// required (NoSuchAttribute) and true only when exactly "true". A component
// that fails is not appended.
void ReadBaselineComponents(const XMLElement& groupElement, std::vector<BaselineComponent>& components);
// The full form: "Name" is required; the source link is taken only when both
// "SourceID" and "SourceSiteURL" are present, a non-ASCII URL raising
// URLNonAscii and an ID that is not a decimal 32-bit number NotANumeral or
// NumeralTooLarge; the action only with an "ActionName" attribute.
void ReadBaselineComponent(const XMLElement& element, BaselineComponent& component);
// The link-only form: BaselineComponent::CreationFromSourceLinkOnlyError for a
// "Name" attribute or an incomplete link. The component becomes pending.
void ReadBaselineComponentSourceLink(const XMLElement& element, BaselineComponent& component);
// The attributes and children of the open "BaselineComponent" element. The
// source action name and the pending flag are never written.
void WriteBaselineComponent(XMLWriter& writer, const BaselineComponent& component);

// Appends the groups of every "BaselineComponentCollection" child of a content
// item's element. A failure keeps the groups read before it and drops the one
// being read.
void ReadBaselineComponentCollectionElements(const XMLElement& contentElement,
                                             BaselineComponentCollection& collection);
// One "BaselineComponentCollection" element holding a "BaselineComponentGroup"
// element per group.
void WriteBaselineComponentCollectionElement(XMLWriter& writer, const BaselineComponentCollection& collection);

// The standalone document as UTF-8, line breaks in texts written as character
// references and no final line break.
AutoUString<UTF8> FormatBaselineComponentCollection(const BaselineComponentCollection& groups);
// The groups of a standalone document; nothing when it fails. Malformed XML
// raises the XML reader's parse error, a text without an element FormatError.
BaselineComponentCollection ParseBaselineComponentCollection(UTF8Ref text);
