#include "Shared/Database/Schema/Views.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr DatabaseSchemaObject View(std::string_view name, std::string_view script) {
  return {DatabaseKind::PostgreSQL, SchemaObjectType::View, name, script};
}

// The views over the tables of actions, sites, operators and results.
constexpr DatabaseSchemaObject tableViews[] = {
    // The content an action was taken from, listed under the action and,
    // for a member of a group, under the group too.
    View("ACTION_CONTENT", R"SQL({createOrAlter} VIEW dbo.ACTION_CONTENT AS
SELECT a.ID AS ActionID, a.SourceSiteID AS SiteID, a.SourceContentID AS ContentID, a.Type
FROM dbo.ACTIONS a
WHERE a.IsDeleted = 0 AND a.SourceSiteID IS NOT NULL AND a.SourceContentID IS NOT NULL
UNION
SELECT a.ParentID, a.SourceSiteID, a.SourceContentID, a.Type
FROM dbo.ACTIONS a
WHERE a.IsDeleted = 0 AND a.SourceSiteID IS NOT NULL AND a.SourceContentID IS NOT NULL AND a.ParentID IS NOT NULL)SQL"),
    View("CONTENT_VISIBILITY", R"SQL({createOrAlter} VIEW dbo.CONTENT_VISIBILITY AS
SELECT t.SiteID, v.RemedoID AS ContentID, v.IsVisible, v.Sequence
FROM dbo.REMEDO_VISIBILITY v
JOIN dbo.CONTENT_TYPES t ON t.OldSiteID = v.SiteID AND t.ContentID = v.RemedoID)SQL"),
    View("CONTENT_VISIBILITY_USER", R"SQL({createOrAlter} VIEW dbo.CONTENT_VISIBILITY_USER AS
SELECT u.UserID, t.SiteID, v.RemedoID AS ContentID, v.IsVisible, v.Sequence
FROM dbo.USER_REMEDO_VISIBILITY v
JOIN dbo.USERINFO u ON u.MastheadUsername = v.Username
JOIN dbo.CONTENT_TYPES t ON t.OldSiteID = v.SiteID AND t.ContentID = v.RemedoID)SQL"),
    // Permissions: 0 none, 1 read, 2 write, 3 own.
    View("SITE_ROLES", R"SQL({createOrAlter} VIEW dbo.SITE_ROLES AS
SELECT s.SiteID, a.RoleID,
       CASE WHEN a.IsDeleted <> 0 THEN 0 WHEN a.Privilege = 0 THEN 2 WHEN a.Privilege = 1 THEN 1 ELSE 3 END AS Permission
FROM dbo.ROLE_CUSTOM_SITE_ASSIGNMENTS a
JOIN dbo.CUSTOM_SITES s ON s.Sitename = a.Sitename
UNION ALL
SELECT e.SiteID::bigint, e.RoleID, CASE WHEN e.IsDeleted <> 0 THEN 0 ELSE 1 END
FROM dbo.ROLE_EXTERNAL_SITE_ASSIGNMENTS e)SQL"),
    // Every operator owns the site of their own (fn_combine of their ID).
    View("SITE_USERS", R"SQL({createOrAlter} VIEW dbo.SITE_USERS AS
SELECT v.SiteID::bigint AS SiteID, u.UserID, v.IsVisible::integer AS Permission
FROM dbo.EXTERNAL_SITE_VISIBILITY v
JOIN dbo.USERINFO u ON u.MastheadUsername = v.Username
UNION ALL
SELECT dbo.fn_combine(u.UserID), u.UserID, 3
FROM dbo.USERINFO u
UNION ALL
SELECT s.SiteID, p.UserID, max(p.Permission)
FROM (SELECT r.Sitename, r.UserID, CASE WHEN r.IsDeleted <> 0 THEN 0 ELSE 1 END AS Permission
      FROM dbo.CUSTOM_SITE_READERS r
      UNION ALL
      SELECT w.Sitename, w.UserID, CASE WHEN w.IsDeleted <> 0 THEN 0 WHEN w.IsOwner <> 0 THEN 3 ELSE 2 END
      FROM dbo.CUSTOM_SITE_WRITERS w) AS p
JOIN dbo.CUSTOM_SITES s ON s.Sitename = p.Sitename
GROUP BY s.SiteID, p.UserID)SQL"),
    View("COMPUTER_REMEDOS", R"SQL({createOrAlter} VIEW dbo.COMPUTER_REMEDOS AS
SELECT r.ComputerID, r.WebuiSiteID AS SiteID, r.ID AS ContentID, r.IsRelevant, r.Sequence
FROM dbo.REMEDORESULTS r
WHERE r.WebuiSiteID IS NOT NULL AND r.Type IN (0, 1))SQL"),
    View("COMPUTER_BASELINES", R"SQL({createOrAlter} VIEW dbo.COMPUTER_BASELINES AS
SELECT r.ComputerID, r.WebuiSiteID AS SiteID, r.ID AS ContentID, r.IsRelevant, r.Sequence
FROM dbo.REMEDORESULTS r
WHERE r.WebuiSiteID IS NOT NULL AND r.Type = 2)SQL"),
    View("COMPUTER_ANALYSES", R"SQL({createOrAlter} VIEW dbo.COMPUTER_ANALYSES AS
SELECT r.ComputerID, r.WebuiSiteID AS SiteID, r.ID AS ContentID, r.IsRelevant, r.Sequence
FROM dbo.REMEDORESULTS r
WHERE r.WebuiSiteID IS NOT NULL AND r.Type = 3)SQL"),
    // The latest version of every action, with the issuer's name.
    View("ORV_ACTION_DEFS", R"SQL({createOrAlter} VIEW dbo.ORV_ACTION_DEFS AS
SELECT d.ID, d.Version, d.ParentID, d.CreationTime, u.Username, d.ContentType, d.Name, d.Fields, d.Sequence,
       d.OriginServerID, d.OriginSequence, d.ExpirationTime
FROM dbo.ACTION_DEFS d
JOIN dbo.VERSIONS v ON v.Sitename = 'ActionSite' AND v.ID = d.ID AND v.IsRemedo = 0 AND v.LatestVersion = d.Version
LEFT JOIN dbo.ACTION_FLAGS f ON f.ActionID = d.ID
LEFT JOIN dbo.USERINFO u ON u.UserID = f.IssuerID
WHERE d.ParentID <> 1)SQL"),
    // Results of live computers for the latest version of every action that
    // is not deleted; a state without a text leaves its results out.
    View("ORV_ACTIONS", R"SQL({createOrAlter} VIEW dbo.ORV_ACTIONS AS
SELECT d.ID AS ActionID, r.ComputerID, d.Name, u.Username, d.CreationTime AS StartTime,
       dbo.char_to_int(dbo.fn_ExtractField('SourceRemedoId', 0, d.Fields)) AS RemedoID,
       left(dbo.fn_ExtractField('SourceSiteName', 0, d.Fields), 128)::varchar(128) AS Sitename,
       t.ActionStateString AS ActionStatus
FROM dbo.ACTION_DEFS d
JOIN dbo.VERSIONS v ON v.Sitename = 'ActionSite' AND v.ID = d.ID AND v.IsRemedo = 0 AND v.LatestVersion = d.Version
JOIN dbo.ACTION_FLAGS f ON f.ActionID = d.ID AND f.IsDeleted = 0
JOIN dbo.ACTIONRESULTS r ON r.ActionID = d.ID
JOIN dbo.COMPUTERS c ON c.ComputerID = r.ComputerID AND c.IsDeleted = 0
JOIN dbo.ACTIONSTATESTRINGS t ON t.ActionState = r.State
LEFT JOIN dbo.USERINFO u ON u.UserID = f.IssuerID
WHERE d.ContentType IN (7, 8) AND d.ParentID <> 1)SQL"),
    // Every object in its latest version, ParentID 1 included; an action-site
    // object names its author by the operator's name where the stored name
    // is a masthead name.
    View("ORV_OBJECT_DEFS", R"SQL({createOrAlter} VIEW dbo.ORV_OBJECT_DEFS AS
SELECT 'ActionSite'::varchar(128) AS Sitename, o.ID, o.IsRemedo, o.Version, o.ParentID, o.CreationTime,
       coalesce(u.Username, o.Username) AS Username, o.ContentType, o.Name, o.Fields, o.Sequence, o.OriginServerID,
       o.OriginSequence
FROM dbo.LOCAL_OBJECT_DEFS o
JOIN dbo.VERSIONS v ON v.Sitename = 'ActionSite' AND v.ID = o.ID AND v.IsRemedo = o.IsRemedo AND v.LatestVersion = o.Version
LEFT JOIN dbo.USERINFO u ON u.MastheadUsername = o.Username
UNION ALL
SELECT o.Sitename, o.ID, o.IsRemedo, o.Version, o.ParentID, o.CreationTime, o.Username, o.ContentType, o.Name,
       o.Fields, o.Sequence, o.OriginServerID, o.OriginSequence
FROM dbo.EXTERNAL_OBJECT_DEFS o
JOIN dbo.VERSIONS v ON v.Sitename = o.Sitename AND v.ID = o.ID AND v.IsRemedo = o.IsRemedo AND v.LatestVersion = o.Version)SQL"),
    // The first property of every analysis of the action site, per live
    // computer: its name and result. A long result is cut to 7936
    // characters.
    View("ORV_COLUMN_HEADINGS", R"SQL({createOrAlter} VIEW dbo.ORV_COLUMN_HEADINGS AS
SELECT q.ComputerID, o.Name, coalesce(q.ResultsText, left(l.ResultsText, 7936)) AS Value, q.IsFailure
FROM dbo.LOCAL_OBJECT_DEFS o
JOIN dbo.VERSIONS v ON v.Sitename = 'ActionSite' AND v.ID = o.ID AND v.IsRemedo = o.IsRemedo AND v.LatestVersion = o.Version
JOIN dbo.SITENAMEMAP s ON s.Sitename = 'ActionSite' AND s.IsDeleted = 0
JOIN dbo.QUESTIONRESULTS q ON q.SiteID = s.SiteID AND q.AnalysisID = o.ID AND q.PropertyID = 1
JOIN dbo.COMPUTERS c ON c.ComputerID = q.ComputerID AND c.IsDeleted = 0
LEFT JOIN dbo.LONGQUESTIONRESULTS l ON l.SiteID = q.SiteID AND l.AnalysisID = q.AnalysisID AND l.PropertyID = q.PropertyID
                                   AND l.ComputerID = q.ComputerID
WHERE o.ContentType = 5 AND o.ParentID = 0)SQL"),
    View("ORV_SITEVERSIONS", R"SQL({createOrAlter} VIEW dbo.ORV_SITEVERSIONS AS
SELECT s.UndecoratedSitename AS Sitename, dbo.fn_GetVersionFromSitename(s.Sitename) AS Version
FROM dbo.SITENAMEMAP s
WHERE s.IsDeleted = 0)SQL"),
};

// A kind of content of the ORV_ views, told apart by its document's type.
struct ContentKind {
  std::string_view singular;  // in view names: ORV_RELEVANT_<singular>S
  std::string_view plural;
  std::string_view actionSiteCondition;
  std::string_view externalCondition;
  bool hasPropertiesAndRelevance;
};

// Remedos are objects marked as such whose type is none of the others; the
// other kinds are found by their type alone on the action site.
constexpr ContentKind contentKinds[] = {
    {"REMEDO", "REMEDOS", "o.IsRemedo = 1 AND dbo.fn_CheckIsRemedo(o.Fields) = 1", "dbo.fn_CheckIsRemedo(o.Fields) = 1",
     true},
    {"TASK", "TASKS", "dbo.fn_ExtractField('Remedo Type', 0, o.Fields) = 'Task'",
     "dbo.fn_ExtractField('Remedo Type', 0, o.Fields) = 'Task'", true},
    {"BASELINE", "BASELINES", "dbo.fn_ExtractField('Remedo Type', 0, o.Fields) = 'Baseline'",
     "dbo.fn_ExtractField('Remedo Type', 0, o.Fields) = 'Baseline'", true},
    {"ANALYSIS", "ANALYSES", "dbo.fn_ExtractField('Remedo Type', 0, o.Fields) = 'Analysis'",
     "dbo.fn_ExtractField('Remedo Type', 0, o.Fields) = 'Analysis'", false},
    {"COMPUTERGROUP", "COMPUTERGROUPS", "dbo.fn_ExtractField('Remedo Type', 0, o.Fields) = 'ComputerGroup'",
     "dbo.fn_ExtractField('Remedo Type', 0, o.Fields) = 'ComputerGroup'", false},
};

// The latest version of every object of a kind: of the action site, and of
// live external sites (objects marked IsRemedo only), with the name shown
// (Sitename) and the name stored (StoredSitename).
std::string LatestContent(const ContentKind& kind) {
  return "(SELECT 'ActionSite'::varchar(128) AS Sitename, 'ActionSite'::varchar(128) AS StoredSitename, o.ID, o.Name, "
         "o.Version, o.Fields\n"
         "FROM dbo.LOCAL_OBJECT_DEFS o\n"
         "JOIN dbo.VERSIONS v ON v.Sitename = 'ActionSite' AND v.ID = o.ID AND v.IsRemedo = o.IsRemedo AND "
         "v.LatestVersion = o.Version\n"
         "WHERE o.ParentID <> 1 AND " +
         std::string(kind.actionSiteCondition) +
         "\nUNION ALL\n"
         "SELECT s.UndecoratedSitename, s.Sitename, o.ID, o.Name, o.Version, o.Fields\n"
         "FROM dbo.EXTERNAL_OBJECT_DEFS o\n"
         "JOIN dbo.VERSIONS v ON v.Sitename = o.Sitename AND v.ID = o.ID AND v.IsRemedo = o.IsRemedo AND "
         "v.LatestVersion = o.Version\n"
         "JOIN dbo.SITENAMEMAP s ON s.Sitename = o.Sitename AND s.IsDeleted = 0\n"
         "WHERE o.ParentID <> 1 AND o.IsRemedo = 1 AND " +
         std::string(kind.externalCondition) + ") AS b";
}

// Relevance on live computers, through the results of the object's live site.
std::string RelevantContent(const ContentKind& kind) {
  return LatestContent(kind) +
         "\nJOIN dbo.SITENAMEMAP s ON s.Sitename = b.StoredSitename AND s.IsDeleted = 0\n"
         "JOIN dbo.REMEDORESULTS r ON r.SiteID = s.SiteID AND r.ID = b.ID\n"
         "JOIN dbo.COMPUTERS c ON c.ComputerID = r.ComputerID AND c.IsDeleted = 0";
}

struct ViewRows {
  std::deque<std::string> texts;
  std::vector<DatabaseSchemaObject> rows;

  void Add(std::string name, std::string script) {
    texts.push_back(std::move(name));
    const std::string_view storedName = texts.back();
    texts.push_back("{createOrAlter} VIEW dbo." + texts.back() + " AS\n" + script);
    rows.push_back(View(storedName, texts.back()));
  }
};

ViewRows BuildViews() {
  ViewRows views;
  for (const DatabaseSchemaObject& view : tableViews) views.rows.push_back(view);
  for (const ContentKind& kind : contentKinds)
    views.Add("ORV_" + std::string(kind.plural), "SELECT b.Sitename, b.ID, b.Name FROM " + LatestContent(kind));
  for (const ContentKind& kind : contentKinds) {
    if (!kind.hasPropertiesAndRelevance) continue;
    const std::string singular(kind.singular);
    views.Add("ORV_" + singular + "_PROPERTIES",
              "SELECT b.Sitename, b.ID, n.PropertyName, p.PropertyValue FROM " + LatestContent(kind) +
                  "\nCROSS JOIN (VALUES ('Category'), ('Source'), ('Source ID'), ('Download Size'), "
                  "('Source Severity'), ('Source Release Date')) AS n (PropertyName)\n"
                  "CROSS JOIN LATERAL (SELECT dbo.fn_ExtractField(n.PropertyName, 0, b.Fields) AS PropertyValue) AS p\n"
                  "WHERE p.PropertyValue IS NOT NULL");
    views.Add("ORV_RELEVANT_" + std::string(kind.plural),
              "SELECT b.Sitename, b.ID, r.ComputerID, b.Version FROM " + RelevantContent(kind) +
                  "\nWHERE r.IsRelevant = 1");
    views.Add("ORV_RELEVANT_" + singular + "_HISTORY",
              "SELECT b.Sitename, b.ID, r.ComputerID, r.FirstBecameRelevant, r.LastBecameRelevant, "
              "r.LastBecameNonRelevant, b.Version FROM " +
                  RelevantContent(kind) +
                  "\nWHERE r.IsRelevant = 1 OR r.FirstBecameRelevant IS NOT NULL OR r.LastBecameRelevant IS NOT NULL "
                  "OR r.LastBecameNonRelevant IS NOT NULL");
  }
  return views;
}

}  // namespace

std::span<const DatabaseSchemaObject> PostgreSQLViews() {
  static const ViewRows views = BuildViews();
  return views.rows;
}
