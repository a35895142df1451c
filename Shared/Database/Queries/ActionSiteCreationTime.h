// The time the master action site was created: the creation time of its
// object 0, which every file list of the deployment's sites carries as the
// action site epoch.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"

#include <string_view>

class DatabaseConnection;

struct ActionSiteCreationTimeQuery {
  static constexpr std::string_view Text = "select CreationTime from LOCAL_OBJECT_DEFS where ID = 0 ";
};

// NothingReturnedFromQuery when the action site has no object 0.
DateTime GetActionSiteCreationTime(DatabaseConnection& connection);
