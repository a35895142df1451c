// Creates the server database on PostgreSQL: an empty UTF-8 database whose
// sessions search dbo, webui and public, with the schemas dbo and webui and
// the change-stamp sequence, the schema table applied to it and the action
// state texts filled in.
#pragma once

#include "Shared/Database/Schema/ApplySchemaObjects.h"

#include <string>
#include <string_view>

class DatabaseConnectionParameters;

// `server` reaches an existing database of the server (its maintenance
// database); the new database gets the same login. The name is used as it
// stands, letter case included. Raises ODBCException when the database
// exists or a script fails.
void CreatePostgreSQLDatabase(const DatabaseConnectionParameters& server, std::string_view name,
                              const SchemaProgress& progress = {});

// A name as a PostgreSQL identifier: in double quotes, inner quotes doubled.
std::string QuotePostgreSQLIdentifier(std::string_view name);
