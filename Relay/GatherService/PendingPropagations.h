// The queue of sites whose signed files must be written again: operator work
// adds PENDING_PROPAGATIONS rows, the propagator reads every row up to a change
// stamp, exports those sites and only then deletes the same rows. Rows added
// after the stamp was taken lie above it and wait for the next pass.
#pragma once

#include "Shared/Sites/PropagationSite.h"

#include <cstdint>
#include <set>
#include <string_view>

class DatabaseConnection;

struct ReadPendingPropagationsQuery {
  static constexpr std::string_view Text = "select SiteType, Name from PENDING_PROPAGATIONS where Sequence <= ?";
};
struct DeletePendingPropagationsStatement {
  static constexpr std::string_view Text = "delete from PENDING_PROPAGATIONS where Sequence <= ?";
};

// The sites of the rows whose change stamp is at most the given one, each
// once: type 0 the master action site whatever the name, 1 the operator site
// of the named operator, any other type the custom site of that name. A row
// whose name is no valid custom site name names no site: it is logged and
// passed over.
std::set<PropagationSite> ReadPendingPropagations(DatabaseConnection& connection, std::int64_t highestSequence);

// Deletes the rows whose change stamp is at most the given one; commits
// nothing.
void DeletePendingPropagations(DatabaseConnection& connection, std::int64_t highestSequence);
