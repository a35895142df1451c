// The six shapes of targeting, each a class derived from TargetingData: how
// it is stored as fields of a content object, the relevance that selects its
// computers, and the memory it accounts for. Objects are filled once by
// TargetingFields (or its readers) and never changed once shared.
#pragma once

#include "Shared/Database/Interface/TargetingListText.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zlib/CompressedUTF8String.h"
#include "Shared/Store/SearchDefinition.h"

#include <cstdint>
#include <map>
#include <vector>

class DatabaseObject;

using ComputerGroupMap = std::map<AutoUString<UTF8>, AutoUString<UTF8>, UTF8ByteOrder>;

class TargetingData {
public:
  virtual ~TargetingData() = default;
  virtual void WriteFields(DatabaseObject& object) const = 0;
  // A new text; hand it back through ReleaseText when done with it.
  virtual AutoUString<UTF8> GetRelevance() const = 0;
  // Computed without decompressing anything.
  virtual std::uint64_t GetMemorySize() const = 0;
  // Frees the heap buffer of a text this object produced; the text is left
  // empty.
  void ReleaseText(AutoUString<UTF8>& text) const noexcept { text.Clear(); }
};

class IDSetTargetingData : public TargetingData {
public:
  // Ascending, without duplicates.
  std::vector<std::uint32_t> ids;

  void WriteFields(DatabaseObject& object) const override;
  // An empty set selects no computer.
  AutoUString<UTF8> GetRelevance() const override;
  std::uint64_t GetMemorySize() const override;
};

class NameSetTargetingData : public TargetingData {
public:
  // As received, not lower-cased.
  ComputerNameSet names;

  void WriteFields(DatabaseObject& object) const override;
  AutoUString<UTF8> GetRelevance() const override;
  std::uint64_t GetMemorySize() const override;
};

class GroupSetTargetingData : public TargetingData {
public:
  // Group name to the name of its site.
  ComputerGroupMap groups;

  void WriteFields(DatabaseObject& object) const override;
  // Empty: group membership is resolved elsewhere.
  AutoUString<UTF8> GetRelevance() const override;
  std::uint64_t GetMemorySize() const override;
};

class PropertyTargetingData : public TargetingData {
public:
  CompressedUTF8String m_relevance;
  // The property paths chosen in the console.
  CompressedUTF8String m_paths;

  // Both texts must be non-empty (RequirementFailure otherwise).
  void WriteFields(DatabaseObject& object) const override;
  AutoUString<UTF8> GetRelevance() const override;
  std::uint64_t GetMemorySize() const override;
};

class AutoGroupTargetingData : public TargetingData {
public:
  CompressedUTF8String groupRelevance;
  SearchDefinition definition;

  void WriteFields(DatabaseObject& object) const override;
  AutoUString<UTF8> GetRelevance() const override;
  std::uint64_t GetMemorySize() const override;
};

class RelevanceTargetingData : public TargetingData {
public:
  std::vector<CompressedUTF8String> parentRelevances;
  std::vector<CompressedUTF8String> customRelevances;

  void WriteFields(DatabaseObject& object) const override;
  // Every clause, parents first, folded with MakeRelevanceConjunction.
  AutoUString<UTF8> GetRelevance() const override;
  std::uint64_t GetMemorySize() const override;
};
