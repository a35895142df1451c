// What content import and subscription targeting look up in the server
// database: the action site's retrieved properties and computer groups, the
// sites, the administrator fields and single objects of external sites. The
// database implementation reads each collection once, on first use, and keeps
// it until it is destroyed; a provider serves one piece of work on one
// thread.
#pragma once

#include "Shared/Database/AdminFields.h"
#include "Shared/Database/Queries/ActionSiteObjects.h"
#include "Shared/Sites/FetchSites.h"
#include "Shared/Store/Relevance/ComputerGroupMembership.h"
#include "Shared/Store/Relevance/GenerateSearchRelevance.h"

#include <cstdint>
#include <memory>
#include <optional>

class DatabaseConnection;
class DatabaseObject;

class ContentImportDataProvider {
public:
  virtual ~ContentImportDataProvider() = default;

  // The action site's current top-level properties, only those of the given
  // names (any letter case) unless the set is empty. Valid until the next
  // call with other names.
  virtual const RetrievedPropertyMap& GetRetrievedProperties(const ActionSiteNameSet& names) = 0;
  virtual const SiteMap& GetSites() = 0;
  virtual const AdminFieldMap& GetAdminFields() = 0;
  // The action site's current computer groups by (site, object) identifier.
  virtual const ORVRemedoMap& GetComputerGroups() = 0;
  // The latest version of one object of an external site;
  // NothingReturnedFromQuery when there is none.
  virtual void GetExternalObject(UTF8Ref siteName, std::uint32_t id, bool isRemedo, DatabaseObject& object) = 0;
};

class DatabaseContentImportDataProvider : public ContentImportDataProvider {
public:
  // The connection must outlive the provider.
  explicit DatabaseContentImportDataProvider(DatabaseConnection& connection) noexcept : connection_(connection) {}

  // A failed load leaves what it read in place, and a later call returns that
  // without reading again (the properties: unless asked for other names).
  const RetrievedPropertyMap& GetRetrievedProperties(const ActionSiteNameSet& names) override;
  const SiteMap& GetSites() override;
  // Kept only once read in full.
  const AdminFieldMap& GetAdminFields() override;
  const ORVRemedoMap& GetComputerGroups() override;
  void GetExternalObject(UTF8Ref siteName, std::uint32_t id, bool isRemedo, DatabaseObject& object) override;

private:
  DatabaseConnection& connection_;
  std::unique_ptr<RetrievedPropertyMap> properties_;
  ActionSiteNameSet propertyNames_;
  std::unique_ptr<SiteMap> sites_;
  std::unique_ptr<AdminFieldMap> adminFields_;
  std::unique_ptr<ORVRemedoMap> computerGroups_;
};
