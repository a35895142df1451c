// The propagator's copy of the master action site's current content, which
// every site export reads: all sites' content lives in the action site's
// rows, and each export picks what belongs to its site.
#pragma once

#include "Shared/Database/Queries/ActionSiteFilters.h"
#include "Shared/Store/Actions/Action.h"
#include "Shared/Store/Remedo/ORVRemedo.h"

#include <cstdint>
#include <unordered_map>

// The objects are an ActionSiteObjectMap, keyed by (object ID, IsRemedo).

// Content items by (site identifier, object ID).
struct ActionSiteContentKeyHash {
  std::size_t operator()(const ORVRemedoID& id) const noexcept { return id.ID + std::size_t{id.SiteID} * 65536; }
};
using ActionSiteContentCache = std::unordered_map<ORVRemedoID, ORVRemedo, ActionSiteContentKeyHash>;

using LiveActionCache = std::unordered_map<std::uint32_t, Action>;
