// What content import and subscription targeting look up in the server
// database: the action site's retrieved properties and computer groups, the
// sites and their index, the custom sites' writers, the administrator fields,
// the operators and single stored objects. The database implementation reads
// each collection once, on first use, and keeps it until it is destroyed; a
// provider serves one piece of work on one thread.
#pragma once

#include "Shared/Database/AdminFields.h"
#include "Shared/Database/Queries/ActionSiteObjects.h"
#include "Shared/Sites/CustomSiteWriters.h"
#include "Shared/Sites/FetchSites.h"
#include "Shared/Sites/SiteIndex.h"
#include "Shared/Store/Relevance/ComputerGroupMembership.h"
#include "Shared/Store/Permissions/OperatorsByName.h"
#include "Shared/Store/Relevance/GenerateSearchRelevance.h"

#include <cstdint>
#include <memory>
#include <optional>

class DatabaseConnection;
class DatabaseObject;
class OperatorStore;

class ContentImportDataProvider {
public:
  virtual ~ContentImportDataProvider() = default;

  // The action site's current top-level properties, only those of the given
  // names (any letter case) unless the set is empty. Valid until the next
  // call with other names.
  virtual const RetrievedPropertyMap& GetRetrievedProperties(const ActionSiteNameSet& names) = 0;
  // The index of the sites of GetSites. Lookups by URL may learn URLs, so the
  // index is handed out for change.
  virtual SiteIndex& GetQuestionSetIndex() = 0;
  virtual const SiteMap& GetSites() = 0;
  // By custom site, then by operator name (any letter case).
  virtual const CustomSiteWritersMap& GetCustomSiteWriters() = 0;
  virtual const AdminFieldMap& GetAdminFields() = 0;
  // The action site's current computer groups by (site, object) identifier.
  virtual const ORVRemedoMap& GetComputerGroups() = 0;
  // The operators that are not deleted, by name (any letter case).
  virtual const OperatorsByName& GetUsers() = 0;
  // The latest version of one object of the deployment's own sites, also when
  // that version deletes it; NothingReturnedFromQuery when there is none.
  virtual void GetLocalObject(std::uint32_t id, bool isRemedo, DatabaseObject& object) = 0;
  // The latest version of one object of an external site;
  // NothingReturnedFromQuery when there is none.
  virtual void GetExternalObject(UTF8Ref siteName, std::uint32_t id, bool isRemedo, DatabaseObject& object) = 0;
};

class DatabaseContentImportDataProvider : public ContentImportDataProvider {
public:
  // The operator store and the connection must outlive the provider.
  DatabaseContentImportDataProvider(OperatorStore& operators, DatabaseConnection& connection) noexcept
      : operators_(&operators), connection_(connection) {}
  // For work that needs no operators and no writers (subscription
  // targeting): asking for either is a RequirementFailure.
  explicit DatabaseContentImportDataProvider(DatabaseConnection& connection) noexcept : connection_(connection) {}

  // A failed load leaves what it read in place, and a later call returns that
  // without reading again (the properties: unless asked for other names).
  const RetrievedPropertyMap& GetRetrievedProperties(const ActionSiteNameSet& names) override;
  // Reads the sites first when they were not read yet.
  SiteIndex& GetQuestionSetIndex() override;
  const SiteMap& GetSites() override;
  const CustomSiteWritersMap& GetCustomSiteWriters() override;
  // Kept only once read in full.
  const AdminFieldMap& GetAdminFields() override;
  const ORVRemedoMap& GetComputerGroups() override;
  const OperatorsByName& GetUsers() override;
  // Neither is kept: each call reads the database.
  void GetLocalObject(std::uint32_t id, bool isRemedo, DatabaseObject& object) override;
  void GetExternalObject(UTF8Ref siteName, std::uint32_t id, bool isRemedo, DatabaseObject& object) override;

private:
  OperatorStore& Operators() const;

  OperatorStore* operators_ = nullptr;
  DatabaseConnection& connection_;
  std::unique_ptr<RetrievedPropertyMap> properties_;
  ActionSiteNameSet propertyNames_;
  std::unique_ptr<SiteIndex> siteIndex_;
  std::unique_ptr<SiteMap> sites_;
  std::unique_ptr<CustomSiteWritersMap> writers_;
  std::unique_ptr<AdminFieldMap> adminFields_;
  std::unique_ptr<ORVRemedoMap> computerGroups_;
  std::unique_ptr<OperatorsByName> users_;
};
