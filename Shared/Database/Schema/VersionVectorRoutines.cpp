#include "Shared/Database/Schema/VersionVectorRoutines.h"

namespace {

// Counters are read as signed 32-bit integers, as stored; they never reach
// 2^31. A missing counter reads as 0.
constexpr DatabaseSchemaObject routines[] = {
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_ManyVersionCounter",
     R"SQL({createOrAlter} FUNCTION dbo.fn_ManyVersionCounter(p_ManyVersion bytea, p_Server integer) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN length(p_ManyVersion) >= 4 * p_Server + 4
            THEN ('x' || encode(substring(p_ManyVersion FROM 4 * p_Server + 1 FOR 4), 'hex'))::bit(32)::integer
            ELSE 0 END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_ZeroPadManyVersion",
     R"SQL({createOrAlter} FUNCTION dbo.fn_ZeroPadManyVersion(p_ManyVersion bytea, p_ZeroPaddingNeeded integer) RETURNS bytea
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN p_ZeroPaddingNeeded > 0 THEN p_ManyVersion || decode(repeat('00', p_ZeroPaddingNeeded), 'hex')
            ELSE p_ManyVersion END
$$)SQL"},
    // Positions count from 1.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_BinaryStuff",
     R"SQL({createOrAlter} FUNCTION dbo.fn_BinaryStuff(p_originalBytes bytea, p_start integer, p_length integer, p_newBytes bytea) RETURNS bytea
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT substring(p_originalBytes FROM 1 FOR greatest(p_start - 1, 0)) || p_newBytes
       || substring(p_originalBytes FROM greatest(p_start + p_length, 1))
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_IncrementManyVersion",
     R"SQL({createOrAlter} FUNCTION dbo.fn_IncrementManyVersion(p_manyVersion bytea) RETURNS bytea
LANGUAGE plpgsql STABLE AS $$
DECLARE
	v_server integer;
	v_padded bytea;
BEGIN
	SELECT ServerID INTO v_server FROM dbo.DBINFO LIMIT 1;
	v_padded := dbo.fn_ZeroPadManyVersion(p_manyVersion, (v_server + 1) * 4 - length(p_manyVersion));
	RETURN dbo.fn_BinaryStuff(v_padded, v_server * 4 + 1, 4,
	                          int4send(dbo.fn_ManyVersionCounter(v_padded, v_server) + 1));
END
$$)SQL"},
    // A total order in which server 0's counter weighs most, so that every
    // server picks the same winner between two concurrent versions.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_ManyVersionLessThanOrEqualTo",
     R"SQL({createOrAlter} FUNCTION dbo.fn_ManyVersionLessThanOrEqualTo(p_ManyVersionA bytea, p_ManyVersionB bytea) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
	v_countA integer := length(p_ManyVersionA) / 4;
	v_common integer := least(length(p_ManyVersionA), length(p_ManyVersionB)) / 4;
	v_a integer;
	v_b integer;
BEGIN
	FOR i IN 0 .. v_common - 1 LOOP
		v_a := dbo.fn_ManyVersionCounter(p_ManyVersionA, i);
		v_b := dbo.fn_ManyVersionCounter(p_ManyVersionB, i);
		IF v_a <> v_b THEN
			RETURN CASE WHEN v_a < v_b THEN 1 ELSE 0 END;
		END IF;
	END LOOP;
	FOR i IN v_common .. v_countA - 1 LOOP
		IF dbo.fn_ManyVersionCounter(p_ManyVersionA, i) <> 0 THEN
			RETURN 0;
		END IF;
	END LOOP;
	RETURN 1;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_ManyVersionLessThan",
     R"SQL({createOrAlter} FUNCTION dbo.fn_ManyVersionLessThan(p_ManyVersionA bytea, p_ManyVersionB bytea) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT 1 - dbo.fn_ManyVersionLessThanOrEqualTo(p_ManyVersionB, p_ManyVersionA)
$$)SQL"},
    // Counters of A beyond B's are not looked at.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_ManyVersionDominates",
     R"SQL({createOrAlter} FUNCTION dbo.fn_ManyVersionDominates(p_ManyVersionA bytea, p_ManyVersionB bytea) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
	v_countB integer := length(p_ManyVersionB) / 4;
	v_common integer := least(length(p_ManyVersionA), length(p_ManyVersionB)) / 4;
BEGIN
	FOR i IN 0 .. v_common - 1 LOOP
		IF dbo.fn_ManyVersionCounter(p_ManyVersionA, i) < dbo.fn_ManyVersionCounter(p_ManyVersionB, i) THEN
			RETURN 0;
		END IF;
	END LOOP;
	FOR i IN v_common .. v_countB - 1 LOOP
		IF dbo.fn_ManyVersionCounter(p_ManyVersionB, i) <> 0 THEN
			RETURN 0;
		END IF;
	END LOOP;
	RETURN 1;
END
$$)SQL"},
    // Two vectors conflict when neither dominates: decided by the first
    // counter in which they differ and the counters after it.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_ManyVersionConflicts",
     R"SQL({createOrAlter} FUNCTION dbo.fn_ManyVersionConflicts(p_ManyVersionA bytea, p_ManyVersionB bytea) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
	v_common integer := least(length(p_ManyVersionA), length(p_ManyVersionB)) / 4;
	v_a integer;
	v_b integer;
	v_restA bytea;
	v_restB bytea;
BEGIN
	FOR i IN 0 .. v_common - 1 LOOP
		v_a := dbo.fn_ManyVersionCounter(p_ManyVersionA, i);
		v_b := dbo.fn_ManyVersionCounter(p_ManyVersionB, i);
		IF v_a <> v_b THEN
			v_restA := substring(p_ManyVersionA FROM 4 * i + 5);
			v_restB := substring(p_ManyVersionB FROM 4 * i + 5);
			IF v_a > v_b THEN
				RETURN 1 - dbo.fn_ManyVersionDominates(v_restA, v_restB);
			END IF;
			RETURN 1 - dbo.fn_ManyVersionDominates(v_restB, v_restA);
		END IF;
	END LOOP;
	RETURN 0;
END
$$)SQL"},
    // The counter-wise maximum, as long as the longer vector.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_ManyVersionMerge",
     R"SQL({createOrAlter} FUNCTION dbo.fn_ManyVersionMerge(p_ManyVersionA bytea, p_ManyVersionB bytea) RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
	v_merged bytea := dbo.fn_ZeroPadManyVersion(p_ManyVersionA, length(p_ManyVersionB) - length(p_ManyVersionA));
	v_b integer;
BEGIN
	FOR i IN 0 .. length(p_ManyVersionB) / 4 - 1 LOOP
		v_b := dbo.fn_ManyVersionCounter(p_ManyVersionB, i);
		IF v_b > dbo.fn_ManyVersionCounter(v_merged, i) THEN
			v_merged := dbo.fn_BinaryStuff(v_merged, 4 * i + 1, 4, int4send(v_b));
		END IF;
	END LOOP;
	RETURN v_merged;
END
$$)SQL"},
    // The time the database was created: the time its directory got its
    // version file, which a restore writes anew. NULL when the database
    // account may not read file times.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_DatabaseCreationTime",
     R"SQL({createOrAlter} FUNCTION dbo.fn_DatabaseCreationTime() RETURNS timestamp
LANGUAGE plpgsql STABLE AS $$
BEGIN
	IF NOT has_function_privilege('pg_catalog.pg_stat_file(text, boolean)', 'EXECUTE') THEN
		RETURN NULL;
	END IF;
	RETURN (pg_stat_file(regexp_replace(pg_relation_filepath('pg_catalog.pg_class'), '/[^/]*$', '') || '/PG_VERSION',
	                     true)).modification::timestamp;
END
$$)SQL"},
    // After a restore from a backup, moves this server's identifiers and
    // version counter past what it may have issued since the backup, by an
    // estimate from the rate at which it created objects. Stops when the
    // repair ran since the database was created.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fixDatabaseIfRestored",
     R"SQL({createOrAlter} FUNCTION dbo.fixDatabaseIfRestored() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
	v_created timestamp := dbo.fn_DatabaseCreationTime();
	v_epoch timestamp;
	v_server integer;
	v_first timestamp;
	v_last timestamp;
	v_daysOfOperation bigint;
	v_daysSinceBackup bigint;
	v_objectsPerDay bigint;
	v_estimate bigint;
	v_used bigint;
	v_versionEstimate bigint;
	v_delta bigint;
	v_rest bigint;
	v_maxObjectID integer;
	v_max bigint;
	v_newMax bigint;
BEGIN
	SELECT ServerID, DatabaseEpoch INTO v_server, v_epoch FROM dbo.DBINFO LIMIT 1;
	IF v_created IS NULL OR NOT FOUND OR v_created < v_epoch THEN
		RETURN;
	END IF;
	SELECT min(t), max(t) INTO v_first, v_last FROM (
		SELECT CreationTime AS t FROM dbo.ACTION_DEFS WHERE (ID & 520093696) / 16777216 = v_server
		UNION ALL
		SELECT CreationTime FROM dbo.LOCAL_OBJECT_DEFS WHERE (ID & 520093696) / 16777216 = v_server) AS times;
	v_daysOfOperation := greatest(coalesce(v_last::date - v_first::date, 1), 1);
	v_daysSinceBackup := greatest(coalesce((now() AT TIME ZONE 'UTC')::date - v_last::date, 1), 1);
	v_objectsPerDay := ((SELECT count(*) FROM dbo.LOCAL_OBJECT_DEFS) + (SELECT count(*) FROM dbo.ACTION_DEFS))
	                   / v_daysOfOperation;
	v_estimate := 10 * (v_objectsPerDay * v_daysSinceBackup) + 100;
	IF v_estimate > 16777215 THEN
		v_delta := v_estimate / 16777215;
		v_rest := v_estimate - 16777215 * v_delta;
	ELSE
		v_delta := 0;
		v_rest := v_estimate;
	END IF;

	SELECT MaxObjectID, dbo.fn_ManyVersionCounter(MaxManyVersion, v_server)
	  INTO v_maxObjectID, v_used FROM dbo.DBINFO LIMIT 1 FOR UPDATE;
	v_versionEstimate := 10 * ((v_used / v_daysOfOperation) * v_daysSinceBackup) + 100;
	-- The identifier as an unsigned 32-bit number.
	v_max := v_maxObjectID::bigint & 4294967295;
	IF (v_max & 16777215) > 16777215 - v_rest THEN
		v_delta := v_delta + 1;
		v_rest := v_rest - (16777215 - (v_max & 16777215));
		v_max := v_max & 4278190080;
	END IF;
	IF v_delta + (v_max & 1610612736) / 536870912 >= 4 THEN
		RAISE EXCEPTION 'The maximum value allowed for the Object ID has been reached.';
	END IF;
	v_newMax := v_max + v_delta * 536870912 + v_rest;
	IF (v_newMax & 2113929216) = 2113929216 THEN
		RAISE EXCEPTION 'The maximum value allowed for the Object ID has been reached.';
	END IF;
	IF v_newMax >= 2147483648 THEN
		v_newMax := v_newMax - 4294967296;
	END IF;
	UPDATE dbo.DBINFO SET
		MaxManyVersion = dbo.fn_BinaryStuff(dbo.fn_ZeroPadManyVersion(MaxManyVersion, (v_server + 1) * 4 - length(MaxManyVersion)),
		                                    v_server * 4 + 1, 4, int4send(greatest(v_used, v_used + v_versionEstimate)::integer)),
		MaxObjectID = greatest(MaxObjectID, v_newMax::integer),
		DatabaseEpoch = localtimestamp;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "create_newManyVersion",
     R"SQL({createOrAlter} FUNCTION dbo.create_newManyVersion(OUT ManyVersion bytea)
LANGUAGE plpgsql AS $$
BEGIN
	PERFORM dbo.fixDatabaseIfRestored();
	UPDATE dbo.DBINFO SET MaxManyVersion = dbo.fn_IncrementManyVersion(MaxManyVersion)
	RETURNING MaxManyVersion INTO ManyVersion;
END
$$)SQL"},
    // A compare-and-set: rCount 0 tells that another writer won.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "restore_manyVersion",
     R"SQL({createOrAlter} FUNCTION dbo.restore_manyVersion(p_ManyVersion bytea, p_OriginalManyVersion bytea, OUT rCount integer)
LANGUAGE plpgsql AS $$
BEGIN
	PERFORM dbo.fixDatabaseIfRestored();
	UPDATE dbo.DBINFO SET MaxManyVersion = dbo.fn_IncrementManyVersion(p_ManyVersion)
	WHERE MaxManyVersion = p_OriginalManyVersion;
	GET DIAGNOSTICS rCount = ROW_COUNT;
END
$$)SQL"},
    // Objects of other sites than the action site keep the empty vector.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "update_objectManyVersion",
     R"SQL({createOrAlter} FUNCTION dbo.update_objectManyVersion(OUT ManyVersion bytea, p_Sitename varchar, p_ID integer, p_IsRemedo integer)
LANGUAGE plpgsql AS $$
DECLARE
	v_changed integer;
BEGIN
	ManyVersion := ''::bytea;
	IF p_Sitename = 'ActionSite' THEN
		SELECT n.ManyVersion INTO ManyVersion FROM dbo.create_newManyVersion() AS n;
		UPDATE dbo.VERSIONS SET LatestVersion = ManyVersion WHERE Sitename = p_Sitename AND ID = p_ID;
	ELSE
		UPDATE dbo.VERSIONS SET LatestVersion = ManyVersion
		WHERE Sitename = p_Sitename AND ID = p_ID AND IsRemedo = p_IsRemedo;
	END IF;
	GET DIAGNOSTICS v_changed = ROW_COUNT;
	IF v_changed = 0 THEN
		INSERT INTO dbo.VERSIONS (Sitename, ID, IsRemedo, FirstVersion, LatestVersion)
		VALUES (p_Sitename, p_ID, p_IsRemedo, ManyVersion, ManyVersion);
	END IF;
END
$$)SQL"},
    // The table and column are looked up in the catalogue and quoted, never
    // spliced in as given. Identifiers carry the creating server in bits 24
    // to 28 and an extension block in bits 29 and 30; the row lock on DBINFO
    // serialises the callers.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "GetNewID",
     R"SQL({createOrAlter} FUNCTION dbo.GetNewID(p_TableName varchar, p_ColumnName varchar, OUT ID integer)
LANGUAGE plpgsql AS $$
DECLARE
	v_server integer;
	v_table regclass := to_regclass(p_TableName);
	v_column name;
	v_max bigint;
BEGIN
	SELECT a.attname INTO v_column FROM pg_catalog.pg_attribute a
	WHERE a.attrelid = v_table AND a.attname = lower(p_ColumnName) AND a.attnum > 0 AND NOT a.attisdropped;
	IF v_column IS NULL THEN
		RAISE EXCEPTION 'No column % in a table %', p_ColumnName, p_TableName USING ERRCODE = 'undefined_column';
	END IF;
	SELECT ServerID INTO v_server FROM dbo.DBINFO LIMIT 1 FOR UPDATE;
	EXECUTE format('SELECT max(%1$I & 1627389951) FROM %2$s WHERE (%1$I & 520093696) / 16777216 = $1', v_column, v_table)
	   INTO v_max USING v_server;
	v_max := v_server * 16777216 + coalesce(v_max, 0);
	IF (v_max & 16777215) <> 16777215 THEN
		ID := v_max + 1;
	ELSIF (v_max & 1610612736) = 1610612736 OR (v_max & 2113929216) = 1577058304 THEN
		RAISE EXCEPTION 'The maximum value allowed for the Object ID has been reached.';
	ELSE
		ID := (v_max & 2130706432) + 536870912;
	END IF;
END
$$)SQL"},
    // Row numbers of a comment table; no lock, so two concurrent callers can
    // get the same number.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "getNewCommentID",
     R"SQL({createOrAlter} FUNCTION dbo.getNewCommentID(p_TableName varchar, OUT commentID integer)
LANGUAGE plpgsql AS $$
DECLARE
	v_server integer;
	v_table regclass := to_regclass(p_TableName);
	v_max bigint;
BEGIN
	IF v_table IS NULL THEN
		RAISE EXCEPTION 'No table %', p_TableName USING ERRCODE = 'undefined_table';
	END IF;
	SELECT ServerID INTO v_server FROM dbo.DBINFO LIMIT 1;
	EXECUTE format('SELECT max(RowID & 16777215) FROM %s', v_table) INTO v_max;
	commentID := v_server * 16777216 + coalesce(v_max, 0) + 1;
END
$$)SQL"},
    // The action site's identifiers come from MaxObjectID of DBINFO, handed
    // out as unsigned 32-bit numbers; a new block always carries this
    // server's ID. Other sites count on from their greatest ID.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "create_newPropertyID",
     R"SQL({createOrAlter} FUNCTION dbo.create_newPropertyID(OUT maxObjID bigint, p_Sitename varchar)
LANGUAGE plpgsql AS $$
DECLARE
	v_server integer;
	v_maxObjectID integer;
	v_max bigint;
BEGIN
	IF p_Sitename IS DISTINCT FROM 'ActionSite' THEN
		SELECT coalesce(max(e.ID), 0) + 1 INTO maxObjID FROM dbo.EXTERNAL_OBJECT_DEFS e WHERE e.Sitename = p_Sitename;
		RETURN;
	END IF;
	PERFORM dbo.fixDatabaseIfRestored();
	SELECT ServerID, MaxObjectID INTO v_server, v_maxObjectID FROM dbo.DBINFO LIMIT 1 FOR UPDATE;
	v_max := v_maxObjectID::bigint & 4294967295;
	IF (v_max & 16777215) <> 16777215 THEN
		maxObjID := (v_max & 3758096384) + v_server * 16777216 + (v_max & 16777215) + 1;
	ELSIF (v_max & 1610612736) = 1610612736 OR (v_max & 2113929216) = 1577058304 THEN
		RAISE EXCEPTION 'The maximum value allowed for the Object ID has been reached.';
	ELSE
		maxObjID := (v_max & 3758096384) + v_server * 16777216 + 536870912;
	END IF;
	UPDATE dbo.DBINFO SET MaxObjectID = (CASE WHEN maxObjID >= 2147483648 THEN maxObjID - 4294967296 ELSE maxObjID END)::integer;
END
$$)SQL"},
    // For the action site the last identifier issued, for another site the
    // next free one.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "getMaxPropertyID",
     R"SQL({createOrAlter} FUNCTION dbo.getMaxPropertyID(p_Sitename varchar, OUT maxPropID bigint)
LANGUAGE plpgsql STABLE AS $$
BEGIN
	IF p_Sitename IS DISTINCT FROM 'ActionSite' THEN
		SELECT coalesce(max(e.ID), 0) + 1 INTO maxPropID FROM dbo.EXTERNAL_OBJECT_DEFS e WHERE e.Sitename = p_Sitename;
	ELSE
		SELECT MaxObjectID::bigint & 4294967295 INTO maxPropID FROM dbo.DBINFO LIMIT 1;
	END IF;
END
$$)SQL"},
    // The change-stamp watermark: no transaction that is still open can
    // commit a row stamped at or below it. Each transaction that stamps rows
    // holds, from before its first stamp, a shared advisory lock whose key is
    // 2^62 plus the last stamp issued then (fn_StampSequence); the watermark
    // is the least of those and the last stamp issued. Read the sequence
    // before the locks: a writer whose lock is not seen yet can only stamp
    // above it.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "get_LastUsedSequence",
     R"SQL({createOrAlter} FUNCTION dbo.get_LastUsedSequence(OUT lseq bigint)
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
	v_issued bigint := coalesce(pg_sequence_last_value('dbo.orderseq'), 0);
	v_held bigint;
BEGIN
	SELECT min(((l.classid::bigint << 32) | l.objid::bigint) - 4611686018427387904) INTO v_held
	FROM pg_catalog.pg_locks l
	WHERE l.locktype = 'advisory' AND l.objsubid = 1
	  AND l.database = (SELECT d.oid FROM pg_catalog.pg_database d WHERE d.datname = current_database())
	  AND l.classid::bigint BETWEEN 1073741824 AND 2147483647;
	lseq := least(v_issued, v_held);
END
$$)SQL"},
    // The analysis properties of action-site content in its latest version
    // changed within the stamps given: imported properties under the site
    // and property they came from, and every object that does not override
    // a property as property 1 of itself.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "getAnalysisPropertyMap",
     R"SQL({createOrAlter} FUNCTION dbo.getAnalysisPropertyMap(p_oldSeq bigint, p_newSeq bigint)
RETURNS TABLE (ID integer, SiteID integer, AnalysisID integer, PropertyID integer)
LANGUAGE sql STABLE AS $$
WITH latest AS (
	SELECT p.ID, p.ParentID, p.Fields
	FROM dbo.LOCAL_OBJECT_DEFS p
	JOIN dbo.VERSIONS v ON v.Sitename = 'ActionSite' AND v.ID = p.ID AND v.LatestVersion = p.Version
	WHERE p.ContentType = 5 AND p.Sequence BETWEEN p_oldSeq AND p_newSeq
)
SELECT l.ID, s.SiteID, dbo.fn_ExtractField('SourceTemplateID', 0, l.Fields)::integer,
       dbo.fn_ExtractField('SourceQuestionID', 0, l.Fields)::integer
FROM latest l
JOIN dbo.SITENAMEMAP s ON s.OldSiteID = dbo.fn_ExtractField('SourceSiteID', 0, l.Fields)::bigint
WHERE l.ParentID = 0 AND dbo.fn_ExtractField('SourceTemplateID', 0, l.Fields) IS NOT NULL
  AND dbo.fn_ExtractField('SourceQuestionID', 0, l.Fields) IS NOT NULL
UNION
SELECT l.ID, s.SiteID, l.ID, 1
FROM latest l
JOIN dbo.SITENAMEMAP s ON s.Sitename = 'ActionSite'
WHERE coalesce(dbo.fn_ExtractField('IsPropertyOverride', 0, l.Fields), 'No') <> 'Yes'
$$)SQL"},
    // The work table of the property-ID mapper, made and dropped at run time;
    // its statements are run as text because the table comes and goes.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "propertyidmapper_create_propertyidmap_table",
     R"SQL({createOrAlter} FUNCTION dbo.propertyidmapper_create_propertyidmap_table() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
	EXECUTE 'CREATE TABLE dbo.PROPERTYIDMAP (PropertyName varchar(4000), SiteID integer, AnalysisID integer, PropertyID integer)';
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "propertyidmapper_insert_propertyidmap_record",
     R"SQL({createOrAlter} FUNCTION dbo.propertyidmapper_insert_propertyidmap_record(p_PropertyName varchar, p_SiteID integer, p_AnalysisID integer, p_PropertyID integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
	EXECUTE 'INSERT INTO dbo.PROPERTYIDMAP (PropertyName, SiteID, AnalysisID, PropertyID) VALUES ($1, $2, $3, $4)'
	  USING p_PropertyName, p_SiteID, p_AnalysisID, p_PropertyID;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "propertyidmapper_clean_propertyidmap_table",
     R"SQL({createOrAlter} FUNCTION dbo.propertyidmapper_clean_propertyidmap_table() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
	EXECUTE 'DELETE FROM dbo.PROPERTYIDMAP';
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "propertyidmapper_drop_propertyidmap_table",
     R"SQL({createOrAlter} FUNCTION dbo.propertyidmapper_drop_propertyidmap_table() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
	EXECUTE 'DROP TABLE dbo.PROPERTYIDMAP';
END
$$)SQL"},
};

}  // namespace

std::span<const DatabaseSchemaObject> PostgreSQLVersionVectorRoutines() { return routines; }
