#include "Shared/Database/Schema/FetchProcedures.h"

namespace {

// Each routine is PL/pgSQL, so the session tables it reads are looked up when
// it runs, not when it is created. Result columns share names with table
// columns; "#variable_conflict use_column" makes the table's win inside the
// queries. A start stamp of 0 asks for an initial, complete read.
constexpr DatabaseSchemaObject fetchProcedures[] = {
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "populateVisibleComputers",
     R"SQL({createOrAlter} FUNCTION dbo.populateVisibleComputers(p_UserID integer) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	IF fn_IsMasterOperator(p_UserID) = 1 THEN
		INSERT INTO VISIBLE_COMPUTERS (ComputerID)
		SELECT c.ComputerID FROM COMPUTERS c WHERE c.IsDeleted = 0
		ON CONFLICT DO NOTHING;
	ELSE
		INSERT INTO VISIBLE_COMPUTERS (ComputerID)
		SELECT c.ComputerID FROM COMPUTERS c
		WHERE c.IsDeleted = 0 AND (
			EXISTS (SELECT 1 FROM COMPUTER_ROLES cr JOIN ROLE_USER_ASSIGNMENTS ra ON ra.RoleID = cr.RoleID
			        WHERE cr.ComputerID = c.ComputerID AND cr.IsMember = 1 AND ra.UserID = p_UserID
			          AND (ra.Explicit = 1 OR ra.Inherited = 1))
			OR EXISTS (SELECT 1 FROM COMPUTER_ADMINISTRATORS ca
			           WHERE ca.ComputerID = c.ComputerID AND ca.UserID = p_UserID AND ca.IsAdministerable = 1))
		ON CONFLICT DO NOTHING;
	END IF;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "addSessionPropertyResultsComputer",
     R"SQL({createOrAlter} FUNCTION dbo.addSessionPropertyResultsComputer(p_ComputerID integer) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO PROPERTY_RESULTS_COMPUTERS (ComputerID) VALUES (p_ComputerID);
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "addSessionPropertyResultsProperty",
     R"SQL({createOrAlter} FUNCTION dbo.addSessionPropertyResultsProperty(p_SiteID integer, p_AnalysisID integer, p_PropertyID integer) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO PROPERTY_RESULTS_PROPERTIES (SiteID, AnalysisID, PropertyID) VALUES (p_SiteID, p_AnalysisID, p_PropertyID);
END
$$)SQL"},
    // A computer the operator may no longer administer is reported once more,
    // as deleted at the time of the read.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_computers",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_computers(p_startSeq bigint, p_endSeq bigint, p_userID integer)
RETURNS TABLE (ComputerID integer, IsDeleted smallint, LastReportTime timestamp) LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
	v_master boolean := p_userID = 0 OR EXISTS (SELECT 1 FROM USERINFO u WHERE u.UserID = p_userID AND u.IsMaster <> 0);
BEGIN
	IF p_startSeq = 0 THEN
		RETURN QUERY
		SELECT c.ComputerID, 0::smallint, c.LastReportTime FROM COMPUTERS c
		WHERE c.IsDeleted = 0 AND c.Sequence BETWEEN p_startSeq AND p_endSeq
		  AND (v_master OR EXISTS (SELECT 1 FROM COMPUTER_ADMINISTRATORS ca
		                           WHERE ca.ComputerID = c.ComputerID AND ca.UserID = p_userID AND ca.IsAdministerable = 1));
	ELSIF v_master THEN
		RETURN QUERY
		SELECT c.ComputerID, c.IsDeleted, c.LastReportTime FROM COMPUTERS c
		WHERE c.Sequence BETWEEN p_startSeq AND p_endSeq;
	ELSE
		RETURN QUERY
		SELECT c.ComputerID, c.IsDeleted, c.LastReportTime FROM COMPUTERS c
		WHERE c.Sequence BETWEEN p_startSeq AND p_endSeq
		  AND EXISTS (SELECT 1 FROM COMPUTER_ADMINISTRATORS ca
		              WHERE ca.ComputerID = c.ComputerID AND ca.UserID = p_userID AND ca.IsAdministerable = 1);
		RETURN QUERY
		SELECT ca.ComputerID, 1::smallint, timezone('UTC', now())::timestamp FROM COMPUTER_ADMINISTRATORS ca
		WHERE ca.UserID = p_userID AND ca.IsAdministerable = 0 AND ca.Sequence BETWEEN p_startSeq AND p_endSeq;
	END IF;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_allComputers",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_allComputers(p_UserID integer)
RETURNS TABLE (ComputerID integer, LastReportTime timestamp) LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
	v_master boolean := fn_IsMasterOperator(p_UserID) = 1;
BEGIN
	RETURN QUERY
	SELECT c.ComputerID, c.LastReportTime FROM COMPUTERS c
	WHERE c.IsDeleted = 0
	  AND (v_master OR EXISTS (SELECT 1 FROM COMPUTER_ADMINISTRATORS ca
	                           WHERE ca.ComputerID = c.ComputerID AND ca.UserID = p_UserID AND ca.IsAdministerable = 1));
END
$$)SQL"},
    // A relay's host name is reported as one result line; its last character
    // is the line's end.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_computersOfProperty",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_computersOfProperty(p_SiteID integer, p_AnalysisID integer, p_PropertyID integer)
RETURNS TABLE (ComputerID integer, HostName varchar) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT c.ComputerID, left(q.ResultsText, -1)::varchar FROM COMPUTERS c
	JOIN QUESTIONRESULTS q ON q.ComputerID = c.ComputerID
	WHERE c.IsRelay = 1 AND c.IsDeleted = 0
	  AND q.SiteID = p_SiteID AND q.AnalysisID = p_AnalysisID AND q.PropertyID = p_PropertyID
	  AND q.IsFailure = 0 AND q.ResultsCount = 1 AND q.ResultsText IS NOT NULL;
END
$$)SQL"},
    // Actions are read in their latest stored definition; endSeq is not used.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_actions",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_actions(p_startSeq bigint, p_endSeq bigint, p_UserID integer, p_ShowOtherUsersActions integer)
RETURNS TABLE (SiteID integer, ID integer, FirstVersion bytea, LatestVersion bytea, ParentID integer, CreationTime timestamp,
               Username varchar, ContentType smallint, Name varchar, Fields bytea) LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
	v_master boolean := p_UserID IS NULL OR fn_IsMasterOperator(p_UserID) = 1;
	v_siteID integer := (SELECT m.SiteID FROM SITENAMEMAP m WHERE m.Sitename = 'ActionSite' LIMIT 1);
BEGIN
	IF p_ShowOtherUsersActions = 1 AND NOT v_master THEN
		RETURN QUERY
		SELECT v_siteID, d.ID, v.FirstVersion, v.LatestVersion, d.ParentID, d.CreationTime, d.Username, d.ContentType, d.Name, d.Fields
		FROM ACTION_FLAGS f
		JOIN VERSIONS v ON v.Sitename = 'ActionSite' AND v.ID = f.ActionID
		JOIN ACTION_DEFS d ON d.ID = v.ID AND d.Version = v.LatestVersion
		WHERE f.IsDeleted = 0 AND d.Sequence >= p_startSeq
		  AND (f.IssuerID = p_UserID
		       OR EXISTS (SELECT 1 FROM ACTIONRESULTS r JOIN VISIBLE_COMPUTERS vc ON vc.ComputerID = r.ComputerID
		                  WHERE r.ActionID = f.ActionID));
	ELSE
		RETURN QUERY
		SELECT v_siteID, d.ID, v.FirstVersion, v.LatestVersion, d.ParentID, d.CreationTime, d.Username, d.ContentType, d.Name, d.Fields
		FROM ACTION_FLAGS f
		JOIN VERSIONS v ON v.Sitename = 'ActionSite' AND v.ID = f.ActionID
		JOIN ACTION_DEFS d ON d.ID = v.ID AND d.Version = v.LatestVersion
		WHERE f.IsDeleted = 0 AND d.Sequence >= p_startSeq
		  AND (p_ShowOtherUsersActions = 1 OR f.IssuerID = p_UserID);
	END IF;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_actionIDs",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_actionIDs(p_endSeq bigint, p_UserID integer, p_ShowOtherUsersActions integer)
RETURNS TABLE (ActionID integer) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	IF p_ShowOtherUsersActions = 1 AND fn_IsMasterOperator(p_UserID) <> 1 THEN
		RETURN QUERY
		SELECT f.ActionID FROM ACTION_FLAGS f
		WHERE f.IsDeleted = 0 AND f.IssuerID = p_UserID
		UNION
		SELECT f.ActionID FROM ACTION_FLAGS f
		JOIN VERSIONS v ON v.Sitename = 'ActionSite' AND v.ID = f.ActionID
		JOIN ACTION_DEFS d ON d.ID = v.ID AND d.Version = v.LatestVersion
		WHERE f.IsDeleted = 0
		  AND EXISTS (SELECT 1 FROM ACTIONRESULTS r JOIN VISIBLE_COMPUTERS vc ON vc.ComputerID = r.ComputerID
		              WHERE r.ActionID = f.ActionID OR r.ActionID = d.ParentID);
	ELSE
		RETURN QUERY
		SELECT f.ActionID FROM ACTION_FLAGS f
		JOIN VERSIONS v ON v.Sitename = 'ActionSite' AND v.ID = f.ActionID
		JOIN ACTION_DEFS d ON d.ID = v.ID AND d.Version = v.LatestVersion
		WHERE f.IsDeleted = 0 AND (p_ShowOtherUsersActions = 1 OR f.IssuerID = p_UserID);
	END IF;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_canSeeAction",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_canSeeAction(p_actionID integer, p_issuerID integer)
RETURNS TABLE (ID integer) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT f.ActionID FROM ACTION_FLAGS f
	WHERE f.ActionID = p_actionID
	  AND (f.IssuerID = p_issuerID
	       OR EXISTS (SELECT 1 FROM ACTIONRESULTS r JOIN VISIBLE_COMPUTERS vc ON vc.ComputerID = r.ComputerID
	                  WHERE r.ActionID = p_actionID));
END
$$)SQL"},
    // An unknown show-others choice (NULL) shows the results of every live
    // action, as 1 does.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_actionResults",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_actionResults(p_startSeq bigint, p_endSeq bigint, p_UserID integer, p_ShowOtherUsersActions integer DEFAULT NULL)
RETURNS TABLE (ComputerID integer, ActionID integer, TryCount smallint, RetryCount smallint, LineNumber smallint, State smallint,
               ExitCode integer, StartTime timestamp, EndTime timestamp) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT r.ComputerID, r.ActionID, r.TryCount, r.RetryCount, r.LineNumber, r.State, r.ExitCode, r.StartTime, r.EndTime
	FROM ACTIONRESULTS r JOIN VISIBLE_COMPUTERS vc ON vc.ComputerID = r.ComputerID
	WHERE (p_startSeq = 0 OR r.Sequence BETWEEN p_startSeq AND p_endSeq)
	  AND CASE WHEN p_ShowOtherUsersActions = 0
	           THEN EXISTS (SELECT 1 FROM ACTION_FLAGS f
	                        WHERE f.ActionID = r.ActionID AND f.IsDeleted = 0 AND f.IssuerID = p_UserID)
	           ELSE NOT EXISTS (SELECT 1 FROM ACTION_FLAGS f WHERE f.ActionID = r.ActionID AND f.IsDeleted <> 0)
	      END;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_actionResultsOfComputer",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_actionResultsOfComputer(p_ComputerID integer)
RETURNS TABLE (ComputerID integer, ActionID integer, TryCount smallint, RetryCount smallint, LineNumber smallint, State smallint,
               ExitCode integer, StartTime timestamp, EndTime timestamp) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT r.ComputerID, r.ActionID, r.TryCount, r.RetryCount, r.LineNumber, r.State, r.ExitCode, r.StartTime, r.EndTime
	FROM ACTIONRESULTS r JOIN ACTION_FLAGS f ON f.ActionID = r.ActionID AND f.IsDeleted = 0
	WHERE r.ComputerID = p_ComputerID
	  AND EXISTS (SELECT 1 FROM VISIBLE_COMPUTERS vc WHERE vc.ComputerID = p_ComputerID);
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_actionResultTimes",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_actionResultTimes(p_ActionID integer, p_ComputerID integer)
RETURNS TABLE (StartTime timestamp, EndTime timestamp) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT r.StartTime, r.EndTime FROM ACTIONRESULTS r WHERE r.ActionID = p_ActionID AND r.ComputerID = p_ComputerID;
END
$$)SQL"},
    // The initial read of an operator (not user 0) needs the relevant results
    // only; their IsRelevant column is 1 throughout.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_remedoResults",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_remedoResults(p_startSeq bigint, p_endSeq bigint, p_userID integer)
RETURNS TABLE (SiteID integer, ID integer, ComputerID integer, IsRelevant smallint) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT r.SiteID, r.ID, r.ComputerID, r.IsRelevant
	FROM REMEDORESULTS r
	JOIN VISIBLE_COMPUTERS vc ON vc.ComputerID = r.ComputerID
	JOIN SITENAMEMAP m ON m.SiteID = r.SiteID AND m.IsDeleted = 0
	WHERE CASE WHEN p_startSeq <> 0 THEN r.Sequence BETWEEN p_startSeq AND p_endSeq
	           WHEN p_userID = 0 THEN true
	           ELSE r.IsRelevant = 1
	      END;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_remedoResultsOfComputer",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_remedoResultsOfComputer(p_ComputerID integer)
RETURNS TABLE (SiteID integer, ID integer, ComputerID integer, IsRelevant smallint, Type smallint) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT r.SiteID, r.ID, r.ComputerID, r.IsRelevant, r.Type
	FROM REMEDORESULTS r JOIN SITENAMEMAP m ON m.SiteID = r.SiteID AND m.IsDeleted = 0
	WHERE r.ComputerID = p_ComputerID
	  AND EXISTS (SELECT 1 FROM VISIBLE_COMPUTERS vc WHERE vc.ComputerID = p_ComputerID);
END
$$)SQL"},
    // External content first, then custom content; a result that matches
    // both is returned twice.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_relevantRemedoResultsOfComputer",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_relevantRemedoResultsOfComputer(p_ComputerID integer)
RETURNS TABLE (SiteID integer, ID integer, ComputerID integer, IsRelevant smallint, Type smallint) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	IF NOT EXISTS (SELECT 1 FROM VISIBLE_COMPUTERS vc WHERE vc.ComputerID = p_ComputerID) THEN
		RETURN;
	END IF;
	RETURN QUERY
	SELECT r.SiteID, r.ID, r.ComputerID, 1::smallint, r.Type
	FROM REMEDORESULTS r
	JOIN SITENAMEMAP m ON m.SiteID = r.SiteID AND m.IsDeleted = 0
	JOIN EXTERNAL_REMEDOS e ON e.SiteID = r.SiteID AND e.ContentID = r.ID AND e.IsDeleted = 0
	WHERE r.ComputerID = p_ComputerID AND r.IsRelevant = 1
	UNION ALL
	SELECT r.SiteID, r.ID, r.ComputerID, 1::smallint, r.Type
	FROM REMEDORESULTS r
	JOIN SITENAMEMAP m ON m.SiteID = r.SiteID AND m.IsDeleted = 0
	JOIN CUSTOM_REMEDOS c ON c.SiteID = r.WebuiSiteID AND c.ContentID = r.ID AND c.IsDeleted = 0
	WHERE r.ComputerID = p_ComputerID AND r.IsRelevant = 1;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_remedoResultsOfRemedo",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_remedoResultsOfRemedo(p_SiteID integer, p_RemedoID integer)
RETURNS TABLE (ComputerID integer) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT r.ComputerID FROM REMEDORESULTS r WHERE r.SiteID = p_SiteID AND r.ID = p_RemedoID AND r.IsRelevant = 1;
END
$$)SQL"},
    // The property results that the session lists ask for: those of a listed
    // property or of a listed computer.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_propertyResultsChanges",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_propertyResultsChanges(p_Start bigint, p_End bigint)
RETURNS TABLE (SiteID integer, AnalysisID integer, PropertyID integer, ComputerID integer, ResultsCount integer,
               IsFailure smallint, IsPlural smallint, ResultsText varchar) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT q.SiteID, q.AnalysisID, q.PropertyID, q.ComputerID, q.ResultsCount, q.IsFailure, q.IsPlural, q.ResultsText
	FROM QUESTIONRESULTS q JOIN VISIBLE_COMPUTERS vc ON vc.ComputerID = q.ComputerID
	WHERE q.Sequence BETWEEN p_Start AND p_End
	  AND (EXISTS (SELECT 1 FROM PROPERTY_RESULTS_PROPERTIES pp
	               WHERE pp.SiteID = q.SiteID AND pp.AnalysisID = q.AnalysisID AND pp.PropertyID = q.PropertyID)
	       OR EXISTS (SELECT 1 FROM PROPERTY_RESULTS_COMPUTERS pc WHERE pc.ComputerID = q.ComputerID))
	  AND NOT EXISTS (SELECT 1 FROM PROPERTY_RESULTS_EXCLUSIONS x
	                  WHERE x.SiteID = q.SiteID AND x.AnalysisID = q.AnalysisID AND x.PropertyID = q.PropertyID
	                    AND x.Exclude = 1);
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_propertyResultsOfAnalysis",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_propertyResultsOfAnalysis(p_SiteID integer, p_AnalysisID integer)
RETURNS TABLE (SiteID integer, AnalysisID integer, PropertyID integer, ComputerID integer, ResultsCount integer,
               IsFailure smallint, IsPlural smallint, ResultsText varchar) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	IF EXISTS (SELECT 1 FROM PROPERTY_RESULTS_EXCLUSIONS x
	           WHERE x.SiteID = p_SiteID AND x.AnalysisID = p_AnalysisID AND x.Exclude = 1) THEN
		RETURN;
	END IF;
	RETURN QUERY
	SELECT q.SiteID, q.AnalysisID, q.PropertyID, q.ComputerID, q.ResultsCount, q.IsFailure, q.IsPlural, q.ResultsText
	FROM QUESTIONRESULTS q JOIN VISIBLE_COMPUTERS vc ON vc.ComputerID = q.ComputerID
	WHERE q.SiteID = p_SiteID AND q.AnalysisID = p_AnalysisID;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_propertyResultsOfProperty",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_propertyResultsOfProperty(p_SiteID integer, p_AnalysisID integer, p_PropertyID integer)
RETURNS TABLE (SiteID integer, AnalysisID integer, PropertyID integer, ComputerID integer, ResultsCount integer,
               IsFailure smallint, IsPlural smallint, ResultsText varchar) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	IF EXISTS (SELECT 1 FROM PROPERTY_RESULTS_EXCLUSIONS x
	           WHERE x.SiteID = p_SiteID AND x.AnalysisID = p_AnalysisID AND x.PropertyID = p_PropertyID
	             AND x.Exclude = 1) THEN
		RETURN;
	END IF;
	RETURN QUERY
	SELECT q.SiteID, q.AnalysisID, q.PropertyID, q.ComputerID, q.ResultsCount, q.IsFailure, q.IsPlural, q.ResultsText
	FROM QUESTIONRESULTS q JOIN VISIBLE_COMPUTERS vc ON vc.ComputerID = q.ComputerID
	WHERE q.SiteID = p_SiteID AND q.AnalysisID = p_AnalysisID AND q.PropertyID = p_PropertyID;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_propertyResultsOfComputer",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_propertyResultsOfComputer(p_ComputerID integer)
RETURNS TABLE (SiteID integer, AnalysisID integer, PropertyID integer, ComputerID integer, ResultsCount integer,
               IsFailure smallint, IsPlural smallint, ResultsText varchar) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT q.SiteID, q.AnalysisID, q.PropertyID, q.ComputerID, q.ResultsCount, q.IsFailure, q.IsPlural, q.ResultsText
	FROM QUESTIONRESULTS q
	WHERE q.ComputerID = p_ComputerID
	  AND EXISTS (SELECT 1 FROM VISIBLE_COMPUTERS vc WHERE vc.ComputerID = p_ComputerID)
	  AND NOT EXISTS (SELECT 1 FROM PROPERTY_RESULTS_EXCLUSIONS x
	                  WHERE x.SiteID = q.SiteID AND x.AnalysisID = q.AnalysisID AND x.PropertyID = q.PropertyID
	                    AND x.Exclude = 1);
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_propertyResultsOfPropertyAndComputer",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_propertyResultsOfPropertyAndComputer(p_SiteID integer, p_AnalysisID integer, p_PropertyID integer, p_ComputerID integer)
RETURNS TABLE (SiteID integer, AnalysisID integer, PropertyID integer, ComputerID integer, ResultsCount integer,
               IsFailure smallint, IsPlural smallint, ResultsText varchar) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT q.SiteID, q.AnalysisID, q.PropertyID, q.ComputerID, q.ResultsCount, q.IsFailure, q.IsPlural, q.ResultsText
	FROM QUESTIONRESULTS q
	WHERE q.SiteID = p_SiteID AND q.AnalysisID = p_AnalysisID AND q.PropertyID = p_PropertyID AND q.ComputerID = p_ComputerID
	  AND NOT EXISTS (SELECT 1 FROM PROPERTY_RESULTS_EXCLUSIONS x
	                  WHERE x.SiteID = q.SiteID AND x.AnalysisID = q.AnalysisID AND x.PropertyID = q.PropertyID
	                    AND x.Exclude = 1);
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_longquestionresult",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_longquestionresult(p_SiteID integer, p_AnalysisID integer, p_PropertyID integer, p_ComputerID integer)
RETURNS TABLE (ResultsCount integer, IsFailure smallint, IsPlural smallint, ResultsText text) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT q.ResultsCount, q.IsFailure, q.IsPlural, q.ResultsText FROM LONGQUESTIONRESULTS q
	WHERE q.SiteID = p_SiteID AND q.AnalysisID = p_AnalysisID AND q.PropertyID = p_PropertyID AND q.ComputerID = p_ComputerID;
END
$$)SQL"},
    // Content of the action site in its latest version; deleted objects
    // (parent 1) are left out except those of content type 6.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_local_objects",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_local_objects(p_startSeq bigint, p_endSeq bigint)
RETURNS TABLE (SiteID integer, ID integer, FirstVersion bytea, LatestVersion bytea, ParentID integer, CreationTime timestamp,
               Username varchar, ContentType smallint, Name varchar, Fields bytea) LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
	v_siteID integer := (SELECT m.SiteID FROM SITENAMEMAP m WHERE m.Sitename = 'ActionSite' LIMIT 1);
BEGIN
	RETURN QUERY
	SELECT v_siteID, o.ID, v.FirstVersion, v.LatestVersion, o.ParentID, o.CreationTime, o.Username, o.ContentType, o.Name, o.Fields
	FROM LOCAL_OBJECT_DEFS o
	JOIN VERSIONS v ON v.Sitename = o.Sitename AND v.ID = o.ID AND v.IsRemedo = o.IsRemedo AND v.LatestVersion = o.Version
	WHERE o.Sitename = 'ActionSite' AND o.Sequence BETWEEN p_startSeq AND p_endSeq
	  AND o.ContentType IN (0, 2, 5, 6) AND (o.ParentID <> 1 OR o.ContentType = 6);
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_deletedObjects",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_deletedObjects(p_startSeq bigint, p_endSeq bigint)
RETURNS TABLE (ID integer, ContentType smallint) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT o.ID, o.ContentType
	FROM LOCAL_OBJECT_DEFS o
	JOIN VERSIONS v ON v.Sitename = o.Sitename AND v.ID = o.ID AND v.IsRemedo = o.IsRemedo AND v.LatestVersion = o.Version
	WHERE o.Sitename = 'ActionSite' AND o.Sequence BETWEEN p_startSeq AND p_endSeq
	  AND o.ContentType IN (0, 2, 5) AND o.ParentID = 1;
END
$$)SQL"},
    // Analysis templates that keep statistics: external sites in any stored
    // version, then the action site's in their latest.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_statisticalPropIds",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_statisticalPropIds(p_Start bigint, p_End bigint)
RETURNS TABLE (SiteID integer, ID integer, Fields bytea) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT m.SiteID, e.ID, e.Fields
	FROM EXTERNAL_OBJECT_DEFS e JOIN SITENAMEMAP m ON m.Sitename = e.Sitename
	WHERE e.ParentID = 0 AND e.IsRemedo = 1 AND e.Sequence BETWEEN p_Start AND p_End
	  AND fn_ExtractField('ActionType', 1, e.Fields) = 'application/x-orvane-analysis-template'
	UNION ALL
	SELECT (SELECT m.SiteID FROM SITENAMEMAP m WHERE m.Sitename = 'ActionSite' LIMIT 1), o.ID, o.Fields
	FROM LOCAL_OBJECT_DEFS o
	JOIN VERSIONS v ON v.Sitename = o.Sitename AND v.ID = o.ID AND v.IsRemedo = o.IsRemedo AND v.LatestVersion = o.Version
	WHERE o.Sitename = 'ActionSite' AND o.ParentID = 0 AND o.IsRemedo = 1 AND o.Sequence BETWEEN p_Start AND p_End
	  AND fn_ExtractField('ActionType', 1, o.Fields) = 'application/x-orvane-analysis-template';
END
$$)SQL"},
    // External sites first, then custom sites.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_sites",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_sites(p_IncludeUnsubscribed integer)
RETURNS TABLE (SiteID integer, OldID integer, Name varchar, DisplayName varchar, URL varchar, CompleteVersion integer,
               LatestVersion integer, Subscribed integer, SubscriptionMode smallint, GloballyReadable smallint,
               Creator varchar, Created timestamp, Modified timestamp, DomainID varchar, EULAAccepted smallint,
               HasEULA smallint, Description text, Masthead text, SubscribeSMIME text, UnsubscribeSMIME text,
               SubscriptionGroup bytea) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT m.SiteID, coalesce(m.OldSiteID, m.SiteID), m.UndecoratedSitename, coalesce(m.DisplayName, m.UndecoratedSitename),
	       m.SiteURL, fn_GetVersionFromSitename(m.Sitename)::integer, fn_GetVersionFromSitename(m.Sitename)::integer,
	       CASE WHEN m.IsDeleted = 0 THEN 1 ELSE 0 END, m.SubscriptionMode,
	       coalesce((SELECT max(x.IsVisible) FROM EXTERNAL_SITE_VISIBILITY x WHERE x.SiteID = m.SiteID AND x.AllOperators = 1), 0::smallint),
	       ''::varchar, m.ModificationTime, m.ModificationTime, ''::varchar, m.EULAAccepted, m.HasEULA, ''::text, m.Masthead,
	       m.SubscribeSMIME, m.UnsubscribeSMIME, m.SubscriptionGroup
	FROM SITENAMEMAP m
	WHERE p_IncludeUnsubscribed <> 0 OR m.IsDeleted = 0;
	RETURN QUERY
	SELECT 0, 0, c.Sitename, ''::varchar,
	       (SELECT a.SiteURL FROM SITENAMEMAP a WHERE a.Sitename = 'ActionSite' LIMIT 1), 0, 0,
	       CASE WHEN c.IsDeleted = 0 THEN 1 ELSE 0 END, c.SubscriptionMode, c.IsGloballyReadable,
	       coalesce((SELECT u.Username FROM USERINFO u WHERE u.UserID = c.CreatorUserID ORDER BY u.IsDeleted LIMIT 1), ''),
	       c.CreationDate, c.ModificationTime, coalesce(c.DomainID, ''), 0::smallint, 0::smallint, c.SiteDescription, ''::text,
	       c.SubscribeSMIME, c.UnsubscribeSMIME, c.SubscriptionGroup
	FROM CUSTOM_SITES c
	WHERE p_IncludeUnsubscribed <> 0 OR c.IsDeleted = 0;
END
$$)SQL"},
    // Readers of external sites by name, then readers of custom sites.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_siteReaders",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_siteReaders()
RETURNS TABLE (SiteID integer, SiteName varchar, Username varchar) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT x.SiteID, NULL::varchar, x.Username FROM EXTERNAL_SITE_VISIBILITY x
	WHERE x.AllOperators = 0 AND x.IsVisible = 1;
	RETURN QUERY
	SELECT NULL::integer, r.Sitename, u.MastheadUsername
	FROM CUSTOM_SITE_READERS r JOIN USERINFO u ON u.UserID = r.UserID AND u.IsDeleted = 0
	WHERE r.IsDeleted = 0;
END
$$)SQL"},
    // With a time-out, servers that failed within it are tried last.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_ldapServers",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_ldapServers(p_LdapID integer, p_TimeoutMinutes integer)
RETURNS TABLE (Priority integer, Server varchar, Port smallint, SSLCertSHA1 bytea, SSLCert text, SignedData text) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT s.Priority, s.Server, s.Port, s.SSLCertSHA1, s.SSLCert, s.SignedData FROM LDAP_SERVERS s
	WHERE s.LdapID = p_LdapID
	ORDER BY CASE WHEN p_TimeoutMinutes = 0 OR s.LastFailure IS NULL
	                   OR s.LastFailure < timezone('UTC', now()) - make_interval(mins => p_TimeoutMinutes)
	              THEN 0 ELSE 1 END,
	         s.Priority;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_userApps",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_userApps(p_UserID integer)
RETURNS TABLE (Name varchar) LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
	v_master boolean := fn_IsMasterOperator(p_UserID) = 1;
BEGIN
	RETURN QUERY
	SELECT a.Name FROM APPS a
	WHERE a.IsDeleted = 0
	  AND (v_master OR a.IsGloballyUsable = 1
	       OR EXISTS (SELECT 1 FROM APP_USERS au WHERE au.UserID = p_UserID AND au.App = a.Name AND au.CanLogin = 1));
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fetch_roleApps",
     R"SQL({createOrAlter} FUNCTION dbo.fetch_roleApps(p_RoleID integer)
RETURNS TABLE (Name varchar) LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
	v_master boolean := EXISTS (SELECT 1 FROM ROLES r WHERE r.RoleID = p_RoleID AND r.IsMaster = 1);
BEGIN
	RETURN QUERY
	SELECT a.Name FROM APPS a
	WHERE a.IsDeleted = 0
	  AND (v_master OR a.IsGloballyUsable = 1
	       OR EXISTS (SELECT 1 FROM APP_ROLES ar WHERE ar.RoleID = p_RoleID AND ar.App = a.Name AND ar.CanLogin = 1));
END
$$)SQL"},
};

}  // namespace

std::span<const DatabaseSchemaObject> PostgreSQLFetchProcedures() { return fetchProcedures; }
