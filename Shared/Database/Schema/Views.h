// The PostgreSQL views of the server database, for readers outside the
// programs: the content behind actions, visibility and site permissions in
// the numbering of SITES, per-computer relevance by content kind, and the
// ORV_ family over the latest version of every content object and action.
// The ORV_ views leave out objects whose ParentID is 1 (ORV_OBJECT_DEFS keeps
// them). The rows are built on first use and never change.
#pragma once

#include "Shared/Database/Schema/DatabaseSchemaObjects.h"

#include <span>

std::span<const DatabaseSchemaObject> PostgreSQLViews();
