// The XML form of a content item: one element named after its kind whose
// children carry the title, description, relevance, source metadata and the
// part its kind owns (actions, baseline components, analysis properties or a
// group's membership rule). Children are found by exact name, in any order;
// where a name repeats, some fields take the first child and others the last.
#pragma once

#include "Shared/Store/ContentType.h"

class ORVRemedo;
class XMLElement;
class XMLWriter;

// Fills the item's fields from the children of its content element; the
// "MIMEField" children and the action lists are ReadContentItemElement's.
// Missing children leave a field unchanged, except the optional ones
// (category, source texts, wizard data, download size, release date, delay),
// which become absent. A bad number raises NotANumeral or NumeralTooLarge, a
// bad date or duration the parser's error; the item keeps what was read
// before.
void ReadContentItemFields(ORVRemedo& item, const XMLElement& element, ContentType kind);
// Every child of the content element open in the writer, the MIME fields and
// actions included, in their fixed order. An item other than a computer group
// must have property, relevance or automatic-group targeting
// (RequirementFailure otherwise).
void WriteContentItemFields(const ORVRemedo& item, XMLWriter& writer, ContentType kind);

// One "Property" element of an analysis: attributes "Name" and "ID" (both
// required: NoSuchAttribute), "EvaluationPeriod" (an XML duration) and
// "KeepStatistics"; the text is the relevance.
void ReadAnalysisProperty(const XMLElement& element, AnalysisProperty& property);
void WriteAnalysisProperty(XMLWriter& writer, const AnalysisProperty& property);

// The whole content element: its name gives the kind (any letter case;
// UnknownRemedoType otherwise), then the fields, the "MIMEField" children and,
// for remedos and tasks, the "DefaultAction" and "Action" children.
void ReadContentItemElement(const XMLElement& element, ORVRemedo& item);
// The element named after the item's kind, with every child.
void WriteContentItemElement(XMLWriter& writer, const ORVRemedo& item);

// Each "MIMEField" child's last "Name" and last "Value"; the name
// "x-remedo-modification-time" sets the modification time instead.
void ReadMIMEFieldElements(const XMLElement& element, ORVRemedo& item);
void WriteMIMEFieldElements(XMLWriter& writer, const ORVRemedo& item);
// Appends every "DefaultAction" child, then every "Action" child; the default
// action ID becomes that of the first default action, or empty.
void ReadRemedoActionElements(const XMLElement& element, ORVRemedo& item);
// The actions named by the default action ID as "DefaultAction" elements, then
// the others as "Action" elements, each in list order.
void WriteRemedoActionElements(XMLWriter& writer, const ORVRemedo& item);
