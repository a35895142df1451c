// The PostgreSQL triggers that tell the web interface's change queue of new
// and changed actions and dashboard data. They call
// notify_webui_for_datasynch, so their rows stand after the writers.
#pragma once

#include "Shared/Database/Schema/DatabaseSchemaObjects.h"

#include <span>

std::span<const DatabaseSchemaObject> PostgreSQLNotifierTriggers();
