#include "Shared/Database/Queries/ActionSiteFilters.h"

void MakeMap::Insert(const DatabaseObject& object) {
  (*objects_)[ActionSiteObjectKey(static_cast<std::int32_t>(object.ID), object.IsRemedo)] = object;
}

void MakeMap::Row(const DatabaseObject& object) { Insert(object); }

void ActionSiteComputerGroupsFilter::Row(const DatabaseObject& object) {
  if (object.ParentID != 1 && object.IsRemedo && object.FindField("Remedo Type", 0) == UTF8Ref("ComputerGroup"))
    Insert(object);
}

void ActionSiteRemedoSetFilter::Row(const DatabaseObject& object) {
  if (object.IsRemedo && remedos_->count({object.SiteID, object.ID}) != 0) Insert(object);
}

void ActionSitePropertiesFilter::Row(const DatabaseObject& object) {
  if (object.ParentID == 0 && object.IsProperty()) Insert(object);
}

void ActionSiteQuestionSetFilter::Row(const DatabaseObject& object) {
  if (object.HasIdentity() && object.ContentType == 6) Insert(object);
}
