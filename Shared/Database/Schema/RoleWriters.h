// The PostgreSQL writers of roles: a new role, its operators (explicit and
// inherited through directory groups), its directory groups and its sites,
// and the role's deletion. Nothing is ever removed: assignments are switched
// off or marked deleted, and every changed row renews its version vector and
// clears its origin so that replication sends it out.
#pragma once

#include "Shared/Database/Schema/DatabaseSchemaObjects.h"

#include <span>

std::span<const DatabaseSchemaObject> PostgreSQLRoleWriters();
