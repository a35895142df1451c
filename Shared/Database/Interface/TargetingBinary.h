// The targeting piece of the binary records of the server data API: one
// method byte (1 to 6) and the body of that shape, little-endian. An
// untargeted TargetingFields cannot be written. Reading never reserves memory
// for a count ahead of the bytes that arrive, so a forged count ends in
// NoMoreData, and the target is changed only when the whole piece was read.
#pragma once

#include "Shared/Database/Interface/TargetingFields.h"

#include <memory>

class DataReader;
class DataWriter;

void WriteTargetingBinary(DataWriter& writer, const TargetingFields& targeting);
void ReadTargetingBinary(DataReader& reader, TargetingFields& targeting);

// The body of the shape the method names; a method outside 1 to 6 is a
// RequirementFailure.
void WriteTargetingDataBinary(DataWriter& writer, TargetingMethod method, const TargetingData& data);
std::shared_ptr<const TargetingData> ReadTargetingDataBinary(DataReader& reader, TargetingMethod method);

// A count, then each name as sized text; duplicates read back collapse.
void WriteTextSet(DataWriter& writer, const ComputerNameSet& names);
void ReadTextSet(DataReader& reader, ComputerNameSet& names);
// The parent relevances, then the custom ones, each a count and compressed texts.
void WriteRelevanceVectors(DataWriter& writer, const RelevanceTargetingData& data);
void ReadRelevanceVectors(DataReader& reader, RelevanceTargetingData& data);
// Type and join flag as single bytes, the components, then 1 when there is no
// domain identifier, or 0 followed by the identifier.
void WriteSearchDefinitionBinary(DataWriter& writer, const SearchDefinition& definition);
void ReadSearchDefinitionBinary(DataReader& reader, SearchDefinition& definition);
