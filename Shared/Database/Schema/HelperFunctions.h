// The PostgreSQL helper functions of the server database: fields read out of
// the documents of content objects and actions, content, expiry and operator
// tests, and small date and number helpers. The field readers search the
// document's bytes for the field's tags rather than parse it, all but
// fn_ExtractUnicodeField; they give at most 8000 characters.
#pragma once

#include "Shared/Database/Schema/DatabaseSchemaObjects.h"

#include <span>

std::span<const DatabaseSchemaObject> PostgreSQLHelperFunctions();
