// Storage of actions in the server database. Every version of an action
// object is an ACTION_DEFS row of the site "ActionSite" under a new version
// vector; beside it the action's flat copy is one ACTIONS row with side tables
// for its "MIME_" fields, parameters, static targets and user groups. Writers
// of a version hold the action site's exclusive lock until their transaction
// ends, so versions are written one at a time across the server.
#pragma once

#include "Shared/Database/DatabaseKind.h"
#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Store/Actions/Action.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class DatabaseConnection;
class DatabaseObject;
class ProgressReceiver;

struct ActionDefinitionInsert {
  static constexpr std::string_view SQLServer =
      "INSERT INTO ACTION_DEFS ( ID, Version, ParentID, CreationTime, ExpirationTime, Username, ContentType, Name, "
      "Fields )                  VALUES (  ?,       ?,        ?,            ?,              ?,        ?,           ?, "
      "   ?,      ? ) ";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = SQLServer;
};

struct ActionCreateCall {
  static constexpr std::string_view SQLServer = "{call action_create( ?, ?, ?)}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT action_create( ?, ?, ? )";
};

struct ActionFieldsMerge {
  static constexpr std::string_view SQLServer =
      "merge into ACTION_FIELDS as af using (values(?,?,?)) as v(actionid,name,value) on af.ActionID=v.actionid and "
      "af.Name = v.name when matched then update set Value = v.value when not matched then insert (  ActionID,  Name,  "
      "Value) values (v.actionid,v.name,v.value);";
  static constexpr std::string_view Relda =
      "merge into ACTION_FIELDS as af using table( values( cast( ? as integer ), cast( ? as varchar(1024) ), cast( ? "
      "as clob(2G) ) ) ) v( p_ActionID, p_Name, p_Value ) on af.ActionID = v.p_ActionID and af.Name = v.p_Name when "
      "matched then update set Value = p_Value when not matched then insert ( ActionID, Name, Value ) values ( "
      "p_ActionID, p_Name, p_Value );";
  static constexpr std::string_view PostgreSQL =
      "INSERT INTO ACTION_FIELDS ( ActionID, Name, Value ) VALUES ( ?, ?, ? ) ON CONFLICT ( ActionID, Name ) DO UPDATE "
      "SET Value = EXCLUDED.Value";
};

struct ActionParametersMerge {
  static constexpr std::string_view SQLServer =
      "merge into ACTION_PARAMETERS as ap using (values(?,?,?)) as v(actionid,name,value) on ap.ActionID=v.actionid "
      "and ap.Name=v.name when matched then update set Value = v.value when not matched then insert (  ActionID,   "
      "Name,   Value) values (v.actionid, v.name, v.value);";
  static constexpr std::string_view Relda =
      "merge into ACTION_PARAMETERS as ap using table( values( cast( ? as integer ), cast( ? as varchar(1024) ), cast( "
      "? as clob(2G) ) ) ) v( p_ActionID, p_Name, p_Value ) on ap.ActionID = v.p_ActionID and ap.Name = v.p_Name when "
      "matched then update set Value = p_Value when not matched then insert (   ActionID,   Name,   Value ) values ( "
      "p_ActionID, p_Name, p_Value );";
  static constexpr std::string_view PostgreSQL =
      "INSERT INTO ACTION_PARAMETERS ( ActionID, Name, Value ) VALUES ( ?, ?, ? ) ON CONFLICT ( ActionID, Name ) DO "
      "UPDATE SET Value = EXCLUDED.Value";
};

struct ActionTargetNamesMerge {
  static constexpr std::string_view SQLServer =
      "merge into ACTION_TARGET_NAMES as atn using (values(?,?)) as v(actionid,computername) on "
      "atn.ActionID=v.actionid and atn.ComputerName=v.computername when matched then update set ActionID = "
      "v.actionid,            ComputerName = v.computername when not matched then insert (  ActionID,   "
      "ComputerName) values (v.actionid, v.computername);";
  static constexpr std::string_view Relda =
      "merge into ACTION_TARGET_NAMES as atn using table( values( cast( ? as integer ), cast( ? as varchar(1024) ) ) "
      ") v( p_ActionID, p_ComputerName ) on atn.ActionID = v.p_ActionID and atn.ComputerName = v.p_ComputerName when "
      "matched then update set ( ActionID, ComputerName )=(p_ActionID, p_ComputerName ) when not matched then insert "
      "(   ActionID,   ComputerName ) values ( p_ActionID, p_ComputerName );";
  static constexpr std::string_view PostgreSQL =
      "INSERT INTO ACTION_TARGET_NAMES ( ActionID, ComputerName ) VALUES ( ?, ? ) ON CONFLICT ( ActionID, "
      "ComputerName ) DO NOTHING";
};

struct ActionTargetStaticMerge {
  static constexpr std::string_view SQLServer =
      "merge into ACTION_TARGET_STATIC as ats using (values(?,?)) as v(actionid,computerid) on "
      "ats.ActionID=v.actionid and ats.ComputerID=v.computerid when matched then update set ActionID = v.actionid,   "
      "         ComputerID = v.computerid when not matched then insert (  ActionID,   ComputerID) values "
      "(v.actionid, v.computerid);";
  static constexpr std::string_view Relda =
      "merge into ACTION_TARGET_STATIC as ats using table( values( cast( ? as integer ), cast( ? as integer ) ) ) v( "
      "p_ActionID, p_ComputerID ) on ats.ActionID = v.p_ActionID and ats.ComputerID = v.p_ComputerID when matched "
      "then update set ( ActionID, ComputerID )=(p_ActionID, p_ComputerID ) when not matched then insert (   "
      "ActionID,   ComputerID ) values ( p_ActionID, p_ComputerID );";
  static constexpr std::string_view PostgreSQL =
      "INSERT INTO ACTION_TARGET_STATIC ( ActionID, ComputerID ) VALUES ( ?, ? ) ON CONFLICT ( ActionID, ComputerID "
      ") DO NOTHING";
};

struct ActionUserGroupsMerge {
  static constexpr std::string_view SQLServer =
      "merge into ACTION_USER_GROUPS as aug using (values(?,?,?,?,?)) as v(actionid,rowid,type,name,sid)on "
      "aug.ActionID=v.actionid and aug.RowID = v.rowid when matched then update set ActionID = v.actionid,\t\t\tRowID "
      "= v.rowid,\t\t\tType = v.type,\t\t\tName = v.name,\t\t\tSID = v.sid when not matched then insert (  ActionID,  "
      " RowID,   Type,   Name,   SID) values (v.actionid, v.rowid, v.type, v.name, v.sid);";
  static constexpr std::string_view Relda =
      "merge into ACTION_USER_GROUPS as aug using table( values( cast( ? as integer ), cast( ? as integer ), cast( ? "
      "as smallint ), cast( ? as varchar(1024) ), cast( ? as varchar(1024) ) ) ) v(  p_ActionID, p_RowID, p_Type, "
      "p_Name, p_SID ) on aug.ActionID = p_ActionID and aug.RowID = p_RowID when matched then update set ( ActionID, "
      "RowID, Type, Name, SID )=(  p_ActionID, p_RowID, p_Type, p_Name, p_SID ) when not matched then insert (   "
      "ActionID,   RowID,   Type,   Name,   SID ) values ( p_ActionID, p_RowID, p_Type, p_Name, p_SID );";
  static constexpr std::string_view PostgreSQL =
      "INSERT INTO ACTION_USER_GROUPS ( ActionID, RowID, Type, Name, SID ) VALUES ( ?, ?, ?, ?, ? ) ON CONFLICT ( "
      "ActionID, RowID ) DO UPDATE SET Type = EXCLUDED.Type, Name = EXCLUDED.Name, SID = EXCLUDED.SID";
};

// The upsert of the ACTIONS row keyed on ID, its 86 parameters in column
// order (ActionsRowParameters.h).
std::string_view ActionsMergeText(DatabaseKind kind);

// One row of the static-target batch, bound row-wise: the driver reads the
// rows of one execution straight from the array.
struct ActionTargetRow {
  std::int32_t ActionID = 0;
  std::int64_t ComputerID = 0;
};

// Rows per execution of the static-target merge: 250 on SQL Server, 1000 on
// the others.
std::size_t ActionTargetBatchSize(DatabaseKind kind) noexcept;
// Rows committed together when no caller's transaction is open.
inline constexpr std::size_t ActionTargetCommitSize = 6553600;

// Creates the action in one transaction: its first ACTION_DEFS version, its
// ACTION_FLAGS row (an untargeted method is stored as 4), its ACTIONS row and
// the side tables. Any failure, building the Action included, leaves no row.
void CreateActionRows(DatabaseConnection& connection, std::uint32_t actionID, const DatabaseObject& object,
                      std::int32_t issuerID, std::uint32_t targetingMethod);

// Writes a new version of the action object under the action site's lock and
// returns its version vector. Inside a caller's transaction the caller
// commits.
ManyVersion WriteActionDefinition(DatabaseConnection& connection, const DatabaseObject& object);

// Upserts the ACTIONS row and the side tables; a stopper of 0 is stored as
// NULL. Targeting method 3 writes the target names, 1 the target IDs.
void WriteActionsRow(DatabaseConnection& connection, const Action& action, std::int32_t stopperID,
                     std::uint64_t siteID, std::optional<std::uint64_t> sourceSiteID, std::int32_t issuerID,
                     std::uint32_t targetingMethod, std::int32_t isDeleted);

void WriteActionFields(DatabaseConnection& connection, std::uint32_t actionID, const ActionMIMEFieldMap& fields);
// In name order.
void WriteActionParameters(DatabaseConnection& connection, const Action& action);
// Only for settings whose active-user type is 2 ("users of groups") and that
// name at least one group.
void WriteActionUserGroups(DatabaseConnection& connection, std::uint32_t actionID, const ActionSettings& settings);
void WriteActionTargetNames(DatabaseConnection& connection, const Action& action);
void WriteActionTargetStatic(DatabaseConnection& connection, const Action& action);

// A changed action object: its new version and its "MIME_" fields, in one
// transaction.
void UpdateActionObject(DatabaseConnection& connection, const DatabaseObject& object);

// Runs a two-parameter statement over the rows as parameter arrays of at most
// `batchSize` rows, telling the receiver the number of rows of each
// execution. Outside a caller's transaction every 6553600 rows are committed
// together; inside one the caller's commit decides for all rows.
void ExecuteBatchWithProgress(DatabaseConnection& connection, UTF8Ref sql, const std::vector<ActionTargetRow>& rows,
                              ProgressReceiver& progress, std::size_t batchSize);
