// Row receivers that keep action-site objects in a caller's map keyed by
// (ID, IsRemedo): MakeMap keeps every row, the filters only the kinds their
// callers want. A row whose key is present replaces the stored object, so a
// later version read in the same pass wins.
#pragma once

#include "Shared/Database/RowReceiver.h"
#include "Shared/Store/DatabaseObject.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>

using ActionSiteObjectKey = std::pair<std::int32_t, bool>;
using ActionSiteObjectMap = std::map<ActionSiteObjectKey, DatabaseObject>;

class MakeMap : public RowReceiver<DatabaseObject> {
public:
  explicit MakeMap(ActionSiteObjectMap& objects) noexcept : objects_(&objects) {}
  void Row(const DatabaseObject& object) override;

protected:
  void Insert(const DatabaseObject& object);

private:
  ActionSiteObjectMap* objects_;
};

// Live remedos whose "Remedo Type" is exactly "ComputerGroup".
class ActionSiteComputerGroupsFilter : public MakeMap {
public:
  using MakeMap::MakeMap;
  void Row(const DatabaseObject& object) override;
};

// Remedos whose (SiteID, ID) is in the caller's set.
class ActionSiteRemedoSetFilter : public MakeMap {
public:
  using RemedoSet = std::set<std::pair<std::int32_t, std::uint32_t>>;
  ActionSiteRemedoSetFilter(ActionSiteObjectMap& objects, const RemedoSet& remedos) noexcept
      : MakeMap(objects), remedos_(&remedos) {}
  void Row(const DatabaseObject& object) override;

private:
  const RemedoSet* remedos_;
};

// Top-level analysis properties (ContentType 5) that override nothing.
class ActionSitePropertiesFilter : public MakeMap {
public:
  using MakeMap::MakeMap;
  void Row(const DatabaseObject& object) override;
};

// Question sets (ContentType 6).
class ActionSiteQuestionSetFilter : public MakeMap {
public:
  using MakeMap::MakeMap;
  void Row(const DatabaseObject& object) override;
};
