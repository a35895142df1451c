// The PostgreSQL writer of the relays' reported site versions: one row of
// RELAYSTATUS per relay and site URL, set or inserted.
#pragma once

#include "Shared/Database/Schema/DatabaseSchemaObjects.h"

#include <span>

std::span<const DatabaseSchemaObject> PostgreSQLRelayStatusWriter();
