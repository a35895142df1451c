// The propagator's read of everything that changed in the action site after a
// change stamp: current objects (and, when asked, actions) into the caller's
// map, the objects and actions deleted in the same range into a list, and the
// rows that could not be read reported to a status log.
#pragma once

#include "Shared/Database/ActionID.h"
#include "Shared/Database/Interface/ServerDataRowEncoding.h"
#include "Shared/Database/Queries/ActionSiteFilters.h"
#include "Shared/Database/Queries/ActionSiteObjects.h"

#include <cstdint>
#include <string_view>
#include <vector>

class ActionSiteStatusLog;
class DatabaseConnection;

struct DeletedActionIDsQuery {
  static constexpr std::string_view Text = "SELECT ActionID from ACTION_FLAGS \n\tWHERE IsDeleted = 1 \n\tAND "
                                           "Sequence BETWEEN ? AND ? \n";
};

// The actions marked deleted with a change stamp in the range, both ends
// included.
void FetchDeletedActionIDs(DatabaseConnection& connection, const SequenceRange& range, RowReceiver<ActionID>& receiver);

// Appends each action as (ID, not a remedo) to a deleted-object list.
class MakeObjectIDs : public RowReceiver<ActionID> {
public:
  explicit MakeObjectIDs(std::vector<DeletedObjectRow>& deleted) noexcept : deleted_(&deleted) {}
  void Row(const ActionID& id) override;

private:
  std::vector<DeletedObjectRow>* deleted_;
};

// Reads the range (fromSequence, last used stamp) and returns its upper end.
// The deleted list, the status log and the name set may be null.
std::uint64_t FetchActionSiteChanges(DatabaseConnection& connection, ActionSiteObjectMap& objects,
                                     std::uint64_t fromSequence, bool includeActions, ActionSiteStatusLog* statusLog,
                                     std::vector<DeletedObjectRow>* deleted, const ActionSiteNameSet* names);
