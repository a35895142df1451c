// Content items to and from the stored objects that hold them. The reader also
// understands the older form whose descriptions live in an HTML "Body", and
// takes the item's identity, title and site from the object's columns; the
// writer writes the newer form only, so the two are not exact inverses.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/Remedo/ORVRemedo.h"

#include <cstdint>
#include <map>

class DatabaseObject;

// Global property numbers to the analysis properties they stand for.
using PropertyIDMap = std::map<std::uint32_t, AnalysisPropertyID>;

// Fills a new item from the object. Parser failures pass through (an unknown
// "Remedo Type" UnknownRemedoType, a bad number NotANumeral or
// NumeralTooLarge, a bad document its parser's error); the item is then only
// partly filled and must be dropped.
void MakeORVRemedoFromDatabaseObject(const DatabaseObject& object, const PropertyIDMap& propertyIDs, ORVRemedo& item);

// A new action-site object storing the item under the given ID: every action
// numbered from 1, the description as "Message" (the body is not written).
DatabaseObject MakeDatabaseObjectFromORVRemedo(std::uint32_t id, const ORVRemedo& item, std::int64_t creationTime,
                                               UTF8Ref userName);
