#include "Shared/Database/Interface/TargetingBinary.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

namespace {

[[noreturn]] void RefuseMethod() { ThrowRequirementFailure(__FILE__, __LINE__, "false"); }

std::uint32_t ReadCount(DataReader& reader) {
  std::uint32_t count = 0;
  ReadUint32(reader, count);
  return count;
}

void WriteCount(DataWriter& writer, std::size_t count) {
  if (count > 0xFFFFFFFFu) throw RequiredValueWouldOverflow();
  WriteUint32(writer, static_cast<std::uint32_t>(count));
}

void WriteCompressedVector(DataWriter& writer, const std::vector<CompressedUTF8String>& texts) {
  WriteCount(writer, texts.size());
  for (const CompressedUTF8String& text : texts) text.WriteTo(writer);
}

// Elements are appended as they arrive: the count alone never sizes anything.
void ReadCompressedVector(DataReader& reader, std::vector<CompressedUTF8String>& texts) {
  texts.clear();
  for (std::uint32_t n = ReadCount(reader); n != 0; --n) texts.emplace_back().ReadFrom(reader);
}

void WriteComponent(DataWriter& writer, const SearchComponent& c) {
  WriteInt32(writer, c.kind);
  WriteUint32(writer, c.siteID);
  WriteUint32(writer, c.analysisID);
  WriteUint32(writer, c.propertyID);
  WriteInt32(writer, c.alternativeKind);
  WriteUint32(writer, c.alternativeSiteID);
  WriteUint32(writer, c.alternativeAnalysisID);
  WriteUint32(writer, c.alternativePropertyID);
  WriteUint8(writer, c.comparison);
  WriteUint8(writer, c.alternativeComparison);
  WriteSizedUString(writer, c.searchText.Ref());
  WriteSizedUString(writer, c.relevance.Ref());
  WriteSizedUString(writer, c.capabilityName.Ref());
  WriteSizedUString(writer, c.propertyName.Ref());
  WriteUint32(writer, c.searchNumber);
}

void ReadComponent(DataReader& reader, SearchComponent& c) {
  ReadInt32(reader, c.kind);
  ReadUint32(reader, c.siteID);
  ReadUint32(reader, c.analysisID);
  ReadUint32(reader, c.propertyID);
  ReadInt32(reader, c.alternativeKind);
  ReadUint32(reader, c.alternativeSiteID);
  ReadUint32(reader, c.alternativeAnalysisID);
  ReadUint32(reader, c.alternativePropertyID);
  ReadUint8(reader, c.comparison);
  ReadUint8(reader, c.alternativeComparison);
  ReadSizedData(reader, c.searchText);
  ReadSizedData(reader, c.relevance);
  ReadSizedData(reader, c.capabilityName);
  ReadSizedData(reader, c.propertyName);
  ReadUint32(reader, c.searchNumber);
}

}  // namespace

void WriteTextSet(DataWriter& writer, const ComputerNameSet& names) {
  WriteCount(writer, names.size());
  for (const AutoUString<UTF8>& name : names) WriteSizedUString(writer, name.Ref());
}

void ReadTextSet(DataReader& reader, ComputerNameSet& names) {
  names.clear();
  for (std::uint32_t n = ReadCount(reader); n != 0; --n) names.insert(ReadSizedTextAs<AutoUString<UTF8>>(reader));
}

void WriteRelevanceVectors(DataWriter& writer, const RelevanceTargetingData& data) {
  WriteCompressedVector(writer, data.parentRelevances);
  WriteCompressedVector(writer, data.customRelevances);
}

void ReadRelevanceVectors(DataReader& reader, RelevanceTargetingData& data) {
  ReadCompressedVector(reader, data.parentRelevances);
  ReadCompressedVector(reader, data.customRelevances);
}

void WriteSearchDefinitionBinary(DataWriter& writer, const SearchDefinition& definition) {
  WriteUint8(writer, definition.type);
  WriteBool(writer, definition.joinByIntersection);
  WriteCount(writer, definition.components.size());
  for (const SearchComponent& component : definition.components) WriteComponent(writer, component);
  WriteBool(writer, !definition.domainID.has_value());
  if (definition.domainID) WriteUint32(writer, *definition.domainID);
}

void ReadSearchDefinitionBinary(DataReader& reader, SearchDefinition& definition) {
  ReadUint8(reader, definition.type);
  ReadBool(reader, definition.joinByIntersection);
  definition.components.clear();
  for (std::uint32_t n = ReadCount(reader); n != 0; --n) ReadComponent(reader, definition.components.emplace_back());
  bool absent = true;
  ReadBool(reader, absent);
  definition.domainID.reset();
  if (!absent) ReadUint32(reader, definition.domainID.emplace());
}

void WriteTargetingDataBinary(DataWriter& writer, TargetingMethod method, const TargetingData& data) {
  switch (method) {
    case ByComputerID: {
      const auto& ids = static_cast<const IDSetTargetingData&>(data).ids;
      WriteCount(writer, ids.size());
      for (std::uint32_t id : ids) WriteUint32(writer, id);
      return;
    }
    case ByProperty: {
      const auto& property = static_cast<const PropertyTargetingData&>(data);
      property.m_relevance.WriteTo(writer);
      property.m_paths.WriteTo(writer);
      return;
    }
    case ByComputerName:
      WriteTextSet(writer, static_cast<const NameSetTargetingData&>(data).names);
      return;
    case ByRelevance:
      WriteRelevanceVectors(writer, static_cast<const RelevanceTargetingData&>(data));
      return;
    case ByAutoGroup: {
      const auto& group = static_cast<const AutoGroupTargetingData&>(data);
      group.groupRelevance.WriteTo(writer);
      WriteSearchDefinitionBinary(writer, group.definition);
      return;
    }
    case ByGroupSet: {
      const auto& groups = static_cast<const GroupSetTargetingData&>(data).groups;
      WriteCount(writer, groups.size());
      for (const auto& [name, site] : groups) {
        WriteSizedUString(writer, name.Ref());
        WriteSizedUString(writer, site.Ref());
      }
      return;
    }
    case Untargeted:
      break;
  }
  RefuseMethod();
}

std::shared_ptr<const TargetingData> ReadTargetingDataBinary(DataReader& reader, TargetingMethod method) {
  switch (method) {
    case ByComputerID: {
      auto data = std::make_shared<IDSetTargetingData>();
      for (std::uint32_t n = ReadCount(reader); n != 0; --n) ReadUint32(reader, data->ids.emplace_back());
      return data;
    }
    case ByProperty: {
      auto data = std::make_shared<PropertyTargetingData>();
      data->m_relevance.ReadFrom(reader);
      data->m_paths.ReadFrom(reader);
      return data;
    }
    case ByComputerName: {
      auto data = std::make_shared<NameSetTargetingData>();
      ReadTextSet(reader, data->names);
      return data;
    }
    case ByRelevance: {
      auto data = std::make_shared<RelevanceTargetingData>();
      ReadRelevanceVectors(reader, *data);
      return data;
    }
    case ByAutoGroup: {
      auto data = std::make_shared<AutoGroupTargetingData>();
      data->groupRelevance.ReadFrom(reader);
      ReadSearchDefinitionBinary(reader, data->definition);
      return data;
    }
    case ByGroupSet: {
      auto data = std::make_shared<GroupSetTargetingData>();
      for (std::uint32_t n = ReadCount(reader); n != 0; --n) {
        AutoUString<UTF8> name = ReadSizedTextAs<AutoUString<UTF8>>(reader);
        // A repeated name takes the later site.
        data->groups.insert_or_assign(std::move(name), ReadSizedTextAs<AutoUString<UTF8>>(reader));
      }
      return data;
    }
    case Untargeted:
      break;
  }
  RefuseMethod();
}

void WriteTargetingBinary(DataWriter& writer, const TargetingFields& targeting) {
  const TargetingMethod method = targeting.TargetingMethod();
  if (method < ByComputerID || method > ByGroupSet || targeting.GetTargetingData() == nullptr) RefuseMethod();
  WriteUint8(writer, static_cast<std::uint32_t>(method));
  WriteTargetingDataBinary(writer, method, *targeting.GetTargetingData());
}

void ReadTargetingBinary(DataReader& reader, TargetingFields& targeting) {
  std::uint32_t value = 0;
  ReadUint8(reader, value);
  if (value < ByComputerID || value > ByGroupSet) RefuseMethod();
  const auto method = static_cast<TargetingMethod>(value);
  targeting.Install(method, ReadTargetingDataBinary(reader, method));
}
