// The values bound to the ACTIONS upsert while it runs. The driver reads a
// bound parameter's buffer when the statement executes, so the record must
// stay where it is from the binding until the statement has run; it can be
// neither copied nor moved.
#pragma once

#include "Shared/Database/ODBCParameters.h"
#include "Shared/Store/Actions/ActionSettingsParameters.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <optional>

class Action;
class ODBCStatement;

// The column names of the ACTIONS upsert in parameter order, with the type
// each parameter is cast to on Relda.
struct ActionsColumn {
  const char* name;
  const char* reldaType;
};
inline constexpr std::size_t ActionsColumnCount = 86;
extern const ActionsColumn ActionsColumns[ActionsColumnCount];

struct ActionsRowParameters {
  ActionsRowParameters() = default;
  ActionsRowParameters(const ActionsRowParameters&) = delete;
  ActionsRowParameters& operator=(const ActionsRowParameters&) = delete;

  std::int32_t type = 0;
  std::int32_t parentID = 0;
  SQLLEN parentIDIndicator = 0;
  std::int32_t isSubscription = 0;
  std::int32_t isSetting = 0;
  std::int16_t isStopped = 0;
  SQL_TIMESTAMP_STRUCT expirationTime = {};
  SQLLEN expirationTimeIndicator = 0;
  SQL_TIMESTAMP_STRUCT stoppedAt = {};
  SQLLEN stoppedAtIndicator = 0;
  std::int32_t stoppedBy = 0;
  SQLLEN stoppedByIndicator = 0;
  SQLBindCharParameter<1024> name;
  std::int32_t creatorID = 0;
  SQL_TIMESTAMP_STRUCT creationTime = {};
  std::int16_t targetingMethod = 0;
  WideStringParameter targetingRelevance;
  WideStringParameter targetingProperties;
  SQLBindCharParameter<1024> sourceSiteURL;
  std::int64_t sourceSiteID = 0;
  SQLLEN sourceSiteIDIndicator = 0;
  std::int32_t sourceContentID = 0;
  SQLLEN sourceContentIDIndicator = 0;
  SQLBindCharParameter<1024> sourceSiteName;
  SQLBindCharParameter<1024> sourceContentName;
  WideStringParameter relevance;
  std::int16_t hasSecureParameters = 0;
  std::int16_t scriptType = 0;
  WideStringParameter script;
  std::int16_t successCriteriaType = 0;
  WideStringParameter successCriteriaRelevance;
  SettingsParameters settings;
};

// The code of a script's MIME type, compared byte for byte:
// "application/x-AppleScript" 1, "application/x-sh" 2, "text/x-uri" 3, any
// other type (the Windows shell above all) 0.
std::int16_t GetActionScriptType(UTF8Ref mimeType) noexcept;

// The ACTIONS Type of an action kind: group start and end are stored as 5 and
// 6, pre- and post-group as 3 and 4; a kind above 9 as 0.
std::int32_t ActionsRowType(std::uint32_t kind) noexcept;

// Binds the parameters from `number` on (4 for the ACTIONS upsert) to the
// last settings column, advancing `number` by one per parameter: the kind,
// stop and expiration data, name, issuer and issue time, targeting, source,
// relevance, script and success criteria, then the settings columns.
void BindActionsRowParameters(ODBCStatement& statement, const Action& action, std::int32_t issuerID,
                              std::int32_t stopperID, std::optional<std::uint64_t> sourceSiteID,
                              ActionsRowParameters& record, SQLUSMALLINT& number);
