// The computers a client query goes to when it names computers or computer
// groups: identifiers from the reported "Computer Name" property, and for
// groups their members or a relevance clause. Names are always bound as
// statement parameters.
#pragma once

#include "Shared/Database/Interface/TargetingData.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <string_view>
#include <vector>

class DatabaseConnection;
class Masthead;
struct ReservedPropertyEntry;

// Every requested group is empty or unknown, so the query has no target.
class QueryGroupsEmpty : public ExceptionPL {
public:
  QueryGroupsEmpty();
};
// Fewer fetched groups match the request than were requested.
class QueryGroupsMissing : public ExceptionPL {
public:
  QueryGroupsMissing();
};

// The start of the name lookup; one placeholder per name and ")" follow.
struct ComputersByNameSelect {
  static constexpr std::string_view SQLServer =
      "SELECT ComputerID from QUESTIONRESULTS WHERE SiteID = ? AND AnalysisID = ? AND PropertyID = ? AND "
      "LOWER(LTRIM(RTRIM(REPLACE(REPLACE(REPLACE(ResultsText,CHAR(10),''),CHAR(13),''),CHAR(9),'')))) IN (";
  static constexpr std::string_view Relda =
      "SELECT ComputerID from QUESTIONRESULTS WHERE SiteID = ? AND AnalysisID = ? AND PropertyID = ? AND "
      "LOWER(LTRIM(RTRIM(REPLACE(REPLACE(REPLACE(ResultsText,SYSFUN.CHR(10),''),SYSFUN.CHR(13),''),SYSFUN.CHR(9),'')))"
      ") IN (";
  static constexpr std::string_view PostgreSQL =
      "SELECT ComputerID from QUESTIONRESULTS WHERE SiteID = ? AND AnalysisID = ? AND PropertyID = ? AND "
      "LOWER(LTRIM(RTRIM(REPLACE(REPLACE(REPLACE(ResultsText,CHR(10),''),CHR(13),''),CHR(9),'')))) IN (";
};

// The start of the group fetch; the name filter follows.
inline constexpr char QueryTargetGroupsSelect[] =
    "select D.ID, D.Name, D.Sitename, D.Fields from LOCAL_OBJECT_DEFS D inner join VERSIONS V on D.ID = V.ID and "
    "D.IsRemedo = V.IsRemedo and D.Version = V.LatestVersion where D.ParentID != 1 and D.ContentType = 0 and "
    "D.IsRemedo = 1 ";

// The group count above which a query goes out by relevance instead of by
// identifiers.
std::uint32_t MaxTargetsForGroups();

// Appends, in fetch order, the computers whose reported name is one of the
// names, ignoring ASCII case, line breaks, tabs and surrounding spaces.
void GetComputersByName(DatabaseConnection& connection, const ComputerNameSet& names, std::vector<std::uint32_t>& ids);
// The same with the identity of the "Computer Name" property already known.
void GetComputersByName(DatabaseConnection& connection, const ReservedPropertyEntry& computerName,
                        const ComputerNameSet& names, std::vector<std::uint32_t>& ids);

// Fills the identifiers, or the relevance when a group needs it or the
// identifiers are too many; the relevance is "false" when none applies.
// QueryGroupsEmpty when nothing targets, QueryGroupsMissing when a requested
// group was not found.
void GetQueryTargetsForGroups(DatabaseConnection& connection, const ComputerGroupMap& groups,
                              std::vector<std::uint32_t>& ids, AutoUString<UTF8>& relevance);
// The same with the deployment's masthead already read.
void GetQueryTargetsForGroups(DatabaseConnection& connection, const Masthead& masthead, const ComputerGroupMap& groups,
                              std::vector<std::uint32_t>& ids, AutoUString<UTF8>& relevance);
