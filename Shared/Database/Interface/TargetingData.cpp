#include "Shared/Database/Interface/TargetingData.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/RelevanceEvaluation/Evaluation/RelevanceString.h"
#include "Shared/Portable/Text/UStringReceiver.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Store/SearchDefinitionXML.h"

namespace {

// The binary size of a compressed text, from its header and stored bytes.
std::uint64_t CompressedSize(const CompressedUTF8String& text) { return text.SerializedSize(); }

std::uint64_t RelevanceVectorSize(const std::vector<CompressedUTF8String>& clauses) {
  std::uint64_t size = 8 * clauses.capacity();
  for (const CompressedUTF8String& clause : clauses) size += CompressedSize(clause);
  return size;
}

AutoUString<UTF8> ComputerGroupXML(UTF8Ref name, UTF8Ref site) {
  AutoUString<UTF8> text;
  UStringReceiver<AutoUString<UTF8>> receiver(text);
  XMLWriter writer(receiver, XMLLayout::Compact);
  writer.SetLineBreakEscaping(true);
  receiver.Start();
  writer.StartElement("ComputerGroup");
  writer.StartElement("Name").WriteText(name).EndElement();
  writer.StartElement("SiteName").WriteText(site).EndElement();
  writer.Finish(true);
  return text;
}

}  // namespace

void IDSetTargetingData::WriteFields(DatabaseObject& object) const {
  object.SetField("SelectedComputerList", FormatSelectedComputerList(ids).Ref());
}

AutoUString<UTF8> IDSetTargetingData::GetRelevance() const {
  if (ids.empty()) return AutoUString<UTF8>(UTF8Ref("false"));
  return MakeListMembershipRelevance(FormatSelectedComputerList(ids).Ref(), "computer id as string");
}

std::uint64_t IDSetTargetingData::GetMemorySize() const { return 24 + 4 * ids.capacity(); }

void NameSetTargetingData::WriteFields(DatabaseObject& object) const {
  object.SetField("TargetByListText", FormatTargetByListText(names).Ref());
}

AutoUString<UTF8> NameSetTargetingData::GetRelevance() const {
  return MakeListMembershipRelevance(FormatComputerNameList(names).Ref(), "computer name as lowercase");
}

std::uint64_t NameSetTargetingData::GetMemorySize() const {
  std::uint64_t size = 16;
  for (const AutoUString<UTF8>& name : names) size += 96 + name.Length();
  return size;
}

void GroupSetTargetingData::WriteFields(DatabaseObject& object) const {
  for (const auto& [name, site] : groups) object.AddField("ComputerGroup", ComputerGroupXML(name.Ref(), site.Ref()).Ref());
}

AutoUString<UTF8> GroupSetTargetingData::GetRelevance() const { return AutoUString<UTF8>(); }

std::uint64_t GroupSetTargetingData::GetMemorySize() const {
  std::uint64_t size = 0;
  for (const auto& [name, site] : groups) size += 192 + name.Length() + site.Length();
  return size;
}

void PropertyTargetingData::WriteFields(DatabaseObject& object) const {
  ORV_REQUIRE(!m_relevance.IsEmpty());
  ORV_REQUIRE(!m_paths.IsEmpty());
  const AutoUString<UTF8> relevance = m_relevance.GetText();
  const AutoUString<UTF8> paths = m_paths.GetText();
  object.SetField("TargetRelevance", relevance.Ref());
  object.SetField("SelectedGroups", paths.Ref());
}

AutoUString<UTF8> PropertyTargetingData::GetRelevance() const { return m_relevance.GetText(); }

std::uint64_t PropertyTargetingData::GetMemorySize() const {
  return 16 + CompressedSize(m_relevance) + CompressedSize(m_paths);
}

void AutoGroupTargetingData::WriteFields(DatabaseObject& object) const {
  const AutoUString<UTF8> relevance = groupRelevance.GetText();
  const AutoUString<UTF8> document = SearchDefinitionToXML(definition);
  object.SetField("GroupRelevance", relevance.Ref());
  object.SetField("GroupSpecificationXML", document.Ref());
}

AutoUString<UTF8> AutoGroupTargetingData::GetRelevance() const { return groupRelevance.GetText(); }

std::uint64_t AutoGroupTargetingData::GetMemorySize() const { return 32 + definition.GetMemorySize(); }

void RelevanceTargetingData::WriteFields(DatabaseObject& object) const {
  for (const CompressedUTF8String& clause : parentRelevances) object.AddField("Parent Relevance", clause.GetText().Ref());
  for (const CompressedUTF8String& clause : customRelevances) object.AddField("CustomRelevance", clause.GetText().Ref());
}

AutoUString<UTF8> RelevanceTargetingData::GetRelevance() const {
  AutoUString<UTF8> relevance;
  for (const auto* clauses : {&parentRelevances, &customRelevances})
    for (const CompressedUTF8String& clause : *clauses) relevance = MakeRelevanceConjunction(relevance.Ref(), clause.GetText().Ref());
  return relevance;
}

std::uint64_t RelevanceTargetingData::GetMemorySize() const {
  return RelevanceVectorSize(parentRelevances) + RelevanceVectorSize(customRelevances);
}
