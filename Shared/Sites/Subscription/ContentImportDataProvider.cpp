#include "Shared/Sites/Subscription/ContentImportDataProvider.h"

#include "Shared/Database/ExternalObjectDefinitions.h"
#include "Shared/Database/Queries/ActionSiteFilters.h"
#include "Shared/Database/Queries/Objects/FetchObjectVersions.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Sites/ORVSite.h"
#include "Shared/Sites/OperatorStore.h"
#include "Shared/Store/ContentItems/ORVRemedoObject.h"
#include "Shared/Store/DatabaseObject.h"

#include <vector>

const RetrievedPropertyMap& DatabaseContentImportDataProvider::GetRetrievedProperties(
    const ActionSiteNameSet& names) {
  if (properties_ && names == propertyNames_) return *properties_;
  properties_ = std::make_unique<RetrievedPropertyMap>();
  propertyNames_.clear();
  ActionSiteNameSet lowered;
  for (const std::string& name : names) lowered.insert(LowerCasedCopy(name));
  ActionSiteObjectMap objects;
  ActionSitePropertiesFilter filter(objects);
  FetchAllActionSiteObjects(connection_, filter, lowered);
  for (const auto& entry : objects) {
    const RetrievedProperty property(entry.second);
    properties_->GetOrAdd({property.GetSiteID(), 0, property.GetPropertyID()}) = property;
  }
  propertyNames_ = names;
  return *properties_;
}

SiteIndex& DatabaseContentImportDataProvider::GetQuestionSetIndex() {
  if (!siteIndex_) {
    const SiteMap& sites = GetSites();
    siteIndex_ = std::make_unique<SiteIndex>();
    std::vector<SiteIndexRow> rows;
    rows.reserve(sites.size());
    for (const auto& entry : sites) rows.push_back(ToSiteIndexRow(entry.second));
    siteIndex_->Build(rows);
  }
  return *siteIndex_;
}

const SiteMap& DatabaseContentImportDataProvider::GetSites() {
  if (!sites_) {
    sites_ = std::make_unique<SiteMap>();
    FetchSiteMap(connection_, *sites_, false);
  }
  return *sites_;
}

const CustomSiteWritersMap& DatabaseContentImportDataProvider::GetCustomSiteWriters() {
  if (!writers_) {
    OperatorStore& operators = Operators();
    writers_ = std::make_unique<CustomSiteWritersMap>();
    operators.MakeWriterMap(connection_, *writers_);
  }
  return *writers_;
}

const AdminFieldMap& DatabaseContentImportDataProvider::GetAdminFields() {
  if (!adminFields_) adminFields_ = std::make_unique<AdminFieldMap>(GetAllAdminFields(connection_));
  return *adminFields_;
}

const ORVRemedoMap& DatabaseContentImportDataProvider::GetComputerGroups() {
  if (computerGroups_) return *computerGroups_;
  computerGroups_ = std::make_unique<ORVRemedoMap>();
  ActionSiteObjectMap objects;
  ActionSiteComputerGroupsFilter filter(objects);
  FetchAllActionSiteObjects(connection_, filter);
  for (const auto& entry : objects) {
    ORVRemedo group;
    MakeORVRemedoFromDatabaseObject(entry.second, PropertyIDMap(), group);
    const ORVRemedoID id = group.GetID();
    computerGroups_->insert_or_assign(id, std::move(group));
  }
  return *computerGroups_;
}

const OperatorsByName& DatabaseContentImportDataProvider::GetUsers() {
  if (!users_) {
    OperatorStore& operators = Operators();
    users_ = std::make_unique<OperatorsByName>();
    operators.FetchUserMap(connection_, *users_);
  }
  return *users_;
}

void DatabaseContentImportDataProvider::GetLocalObject(std::uint32_t id, bool isRemedo, DatabaseObject& object) {
  ObjectStore::FetchObject(connection_, id, isRemedo, object);
}

void DatabaseContentImportDataProvider::GetExternalObject(UTF8Ref siteName, std::uint32_t id, bool isRemedo,
                                                          DatabaseObject& object) {
  GetExternalObjectDefinition(connection_, siteName, id, isRemedo, object);
}

OperatorStore& DatabaseContentImportDataProvider::Operators() const {
  ORV_REQUIRE(operators_ != nullptr);
  return *operators_;
}
