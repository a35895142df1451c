// Action-site row filters that keep the content issued into one of the
// caller's custom sites, judged by each object's issuing fields. The caller's
// map and name list must outlive the filter; an object whose custom site name
// is invalid makes Row throw, so the reader records that row as an error.
#pragma once

#include "Shared/CustomSites/CustomSiteName.h"
#include "Shared/Database/Queries/ActionSiteFilters.h"

#include <vector>

// Live files (ContentType 2) issued into one of the listed custom sites.
class ActionSiteCustomSitesFilesFilter : public MakeMap {
public:
  ActionSiteCustomSitesFilesFilter(ActionSiteObjectMap& objects, const std::vector<CustomSiteName>& sites) noexcept
      : MakeMap(objects), sites_(&sites) {}
  void Row(const DatabaseObject& object) override;

private:
  const std::vector<CustomSiteName>* sites_;
};

// Live remedos issued into one of the listed custom sites.
class ActionSiteCustomSitesRemedoFilter : public MakeMap {
public:
  ActionSiteCustomSitesRemedoFilter(ActionSiteObjectMap& objects, const std::vector<CustomSiteName>& sites) noexcept
      : MakeMap(objects), sites_(&sites) {}
  void Row(const DatabaseObject& object) override;

private:
  const std::vector<CustomSiteName>* sites_;
};
