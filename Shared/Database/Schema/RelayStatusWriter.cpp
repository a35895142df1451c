#include "Shared/Database/Schema/RelayStatusWriter.h"

namespace {

// Relays report concurrently through several servers' tasks, so the upsert
// is one statement that cannot lose a race between its test and its insert.
constexpr DatabaseSchemaObject writer[] = {
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "update_relaystatus",
     R"SQL({createOrAlter} FUNCTION dbo.update_relaystatus(p_CID integer, p_site varchar, p_version integer) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO RELAYSTATUS (ComputerID, SiteURL, SiteVersion) VALUES (p_CID, p_site, p_version)
	ON CONFLICT (ComputerID, SiteURL) DO UPDATE SET SiteVersion = EXCLUDED.SiteVersion;
END
$$)SQL"},
};

}  // namespace

std::span<const DatabaseSchemaObject> PostgreSQLRelayStatusWriter() { return writer; }
