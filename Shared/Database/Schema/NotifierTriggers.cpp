#include "Shared/Database/Schema/NotifierTriggers.h"

namespace {

// Each changed row reports its new stamp under the table's name; the queue
// keeps the first stamp of a table until the web interface takes it.
constexpr DatabaseSchemaObject triggers[] = {
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_NotifyWebUI",
     R"SQL({createOrAlter} FUNCTION dbo.fn_NotifyWebUI() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
	IF NEW.Sequence IS NOT NULL THEN
		PERFORM dbo.notify_webui_for_datasynch(TG_ARGV[0], NEW.Sequence);
	END IF;
	RETURN NULL;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Trigger, "WEBUI_ACTIONS_NOTIFIER",
     "{createOrAlter} TRIGGER WEBUI_ACTIONS_NOTIFIER AFTER INSERT OR UPDATE ON dbo.ACTIONS FOR EACH ROW EXECUTE "
     "FUNCTION dbo.fn_NotifyWebUI('ACTIONS')"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Trigger, "WEBUI_DASHBOARDDATA_NOTIFIER",
     "{createOrAlter} TRIGGER WEBUI_DASHBOARDDATA_NOTIFIER AFTER INSERT OR UPDATE ON dbo.DASHBOARDDATA FOR EACH ROW "
     "EXECUTE FUNCTION dbo.fn_NotifyWebUI('DASHBOARDDATA')"},
};

}  // namespace

std::span<const DatabaseSchemaObject> PostgreSQLNotifierTriggers() { return triggers; }
