#include "Shared/Database/Schema/HelperFunctions.h"

namespace {

constexpr DatabaseSchemaObject functions[] = {
    // The 1-based position of val in the document at or after start, or 0.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_TextCharIndex",
     R"SQL({createOrAlter} FUNCTION dbo.fn_TextCharIndex(p_val varchar, p_txt bytea, p_start integer) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN p_val = '' OR greatest(p_start, 1) > length(p_txt) THEN 0
            ELSE coalesce(nullif(position(convert_to(p_val, 'UTF8') IN substring(p_txt FROM greatest(p_start, 1))), 0)
                          + greatest(p_start, 1) - 1, 0) END
$$)SQL"},
    // A field is the Contents after "<Name>name</Name>" and, within 32 bytes
    // of it, "<Number>n</Number>"; a name tag inside a CDATA section is
    // skipped. Escaped contents are unescaped (an escaped ampersand last, so
    // "&amp;lt;" gives "&lt;"); contents that are one CDATA section lose its
    // markers; contents with a CDATA section later in them come as they are.
    // Bytes that are not UTF-8 are read as Latin-1.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_ExtractField",
     R"SQL({createOrAlter} FUNCTION dbo.fn_ExtractField(p_fieldName varchar, p_fieldNumber integer, p_fieldsXml bytea) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
	v_nameTag varchar := '<Name>' || p_fieldName || '</Name>';
	v_numberTag bytea := convert_to('<Number>' || p_fieldNumber || '</Number>', 'UTF8');
	v_afterName integer;
	v_cdataStart integer;
	v_cdataEnd integer;
	v_at integer;
	v_numberAt integer;
	v_contentsAt integer;
	v_contentsEnd integer;
	v_bytes bytea;
	v_text text;
BEGIN
	IF p_fieldsXml IS NULL OR v_nameTag IS NULL OR v_numberTag IS NULL THEN
		RETURN NULL;
	END IF;
	v_cdataStart := dbo.fn_TextCharIndex('<![CDATA[', p_fieldsXml, 1);
	v_cdataEnd := CASE WHEN v_cdataStart > 0 THEN dbo.fn_TextCharIndex(']]>', p_fieldsXml, v_cdataStart) ELSE 0 END;
	v_at := dbo.fn_TextCharIndex(v_nameTag, p_fieldsXml, 1);
	WHILE v_at > 0 LOOP
		WHILE v_cdataStart > 0 AND v_cdataEnd > 0 AND v_cdataEnd < v_at LOOP
			v_cdataStart := dbo.fn_TextCharIndex('<![CDATA[', p_fieldsXml, v_cdataEnd + 3);
			v_cdataEnd := CASE WHEN v_cdataStart > 0 THEN dbo.fn_TextCharIndex(']]>', p_fieldsXml, v_cdataStart) ELSE 0 END;
		END LOOP;
		IF v_cdataStart = 0 OR v_at < v_cdataStart THEN
			v_afterName := v_at + octet_length(v_nameTag);
			v_numberAt := position(v_numberTag IN substring(p_fieldsXml FROM v_afterName FOR 31 + length(v_numberTag)));
			IF v_numberAt > 0 THEN
				v_contentsAt := dbo.fn_TextCharIndex('<Contents>', p_fieldsXml, v_afterName + v_numberAt - 1 + length(v_numberTag));
				v_contentsEnd := CASE WHEN v_contentsAt > 0
				                      THEN dbo.fn_TextCharIndex('</Contents>', p_fieldsXml, v_contentsAt + 10) ELSE 0 END;
				IF v_contentsEnd > 0 THEN
					v_bytes := substring(p_fieldsXml FROM v_contentsAt + 10 FOR v_contentsEnd - v_contentsAt - 10);
					BEGIN
						v_text := convert_from(v_bytes, 'UTF8');
					EXCEPTION WHEN character_not_in_repertoire OR untranslatable_character THEN
						v_text := convert_from(v_bytes, 'LATIN1');
					END;
					v_text := left(v_text, 8000);
					IF strpos(v_text, '<![CDATA[') = 0 THEN
						RETURN replace(replace(replace(replace(replace(replace(v_text, '&lt;', '<'), '&gt;', '>'), '&quot;', '"'),
						                                       '&amp;', '&'), '&#xd;', chr(13)), '&#xa;', chr(10));
					END IF;
					IF left(v_text, 9) = '<![CDATA[' THEN
						IF length(v_text) >= 12 AND right(v_text, 3) = ']]>' THEN
							RETURN substr(v_text, 10, length(v_text) - 12);
						END IF;
						RETURN substr(v_text, 10);
					END IF;
					RETURN v_text;
				END IF;
			END IF;
		END IF;
		v_at := dbo.fn_TextCharIndex(v_nameTag, p_fieldsXml, v_at + 1);
	END LOOP;
	RETURN NULL;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_ExtractSingularField",
     R"SQL({createOrAlter} FUNCTION dbo.fn_ExtractSingularField(p_fieldName varchar, p_fieldsXml bytea) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
SELECT dbo.fn_ExtractField(p_fieldName, 0, p_fieldsXml)
$$)SQL"},
    // Whole seconds since 1970-01-01 00:00:00.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_ExtractSingularUnixTimeField",
     R"SQL({createOrAlter} FUNCTION dbo.fn_ExtractSingularUnixTimeField(p_fieldName varchar, p_fieldsXml bytea) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$
SELECT timestamp '1970-01-01 00:00:00' + dbo.fn_ExtractField(p_fieldName, 0, p_fieldsXml)::bigint * interval '1 second'
$$)SQL"},
    // Parses the document as XML (no external entities are loaded) and
    // gives the first matching field's contents whole.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_ExtractUnicodeField",
     R"SQL({createOrAlter} FUNCTION dbo.fn_ExtractUnicodeField(p_fieldName varchar, p_fieldNumber integer, p_fieldsXml bytea) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
SELECT f.Contents
FROM XMLTABLE('/Object/Fields' PASSING XMLPARSE(DOCUMENT convert_from(p_fieldsXml, 'UTF8'))
              COLUMNS Position FOR ORDINALITY, Name text PATH 'Name', Number text PATH 'Number',
                      Contents text PATH 'Contents') AS f
WHERE f.Name = p_fieldName AND trim(f.Number) = p_fieldNumber::text
ORDER BY f.Position
LIMIT 1
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_CheckIsRemedo",
     R"SQL({createOrAlter} FUNCTION dbo.fn_CheckIsRemedo(p_fieldsXml bytea) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN coalesce(dbo.fn_ExtractField('Remedo Type', 0, p_fieldsXml), '') IN ('Baseline', 'ComputerGroup', 'Task', 'Analysis')
            THEN 0 ELSE 1 END
$$)SQL"},
    // An end time is the clients' local time: the action has expired
    // everywhere only 12 hours after it. An expiration time is UTC.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_IsActionExpired",
     R"SQL({createOrAlter} FUNCTION dbo.fn_IsActionExpired(p_fieldsXml bytea, p_asOfUtcDate timestamp) RETURNS integer
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
	v_time timestamp := dbo.fn_ExtractSingularUnixTimeField('EndTime', p_fieldsXml);
BEGIN
	IF v_time IS NOT NULL THEN
		RETURN CASE WHEN p_asOfUtcDate > v_time + interval '12 hours' THEN 1 ELSE 0 END;
	END IF;
	v_time := dbo.fn_ExtractSingularUnixTimeField('ExpirationTime', p_fieldsXml);
	IF v_time IS NOT NULL THEN
		RETURN CASE WHEN p_asOfUtcDate > v_time THEN 1 ELSE 0 END;
	END IF;
	RETURN 0;
END
$$)SQL"},
    // The text between the first ":s=" and the next ":", or the empty text.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_GetActionStatus",
     R"SQL({createOrAlter} FUNCTION dbo.fn_GetActionStatus(p_actionStateString varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN strpos(p_actionStateString, ':s=') = 0
              OR strpos(substr(p_actionStateString, strpos(p_actionStateString, ':s=') + 3), ':') = 0 THEN ''
            ELSE left(split_part(substr(p_actionStateString, strpos(p_actionStateString, ':s=') + 3), ':', 1), 32) END
$$)SQL"},
    // The number after the last "__" of a decorated site name; 0 when there
    // is none or it is not a number.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_GetVersionFromSitename",
     R"SQL({createOrAlter} FUNCTION dbo.fn_GetVersionFromSitename(p_decoratedSitename varchar) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN length(ltrim(n.digits, '0')) <= 9 THEN n.digits::integer ELSE 0 END
FROM (SELECT CASE WHEN strpos(p_decoratedSitename, '__') = 0 THEN NULL
                  ELSE substring(left(right(p_decoratedSitename, strpos(reverse(p_decoratedSitename), '__') - 1), 32)
                                 FROM '^\s*([0-9]+)\s*$') END AS digits) AS n
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_GetPropertyIDFromPropertyReference",
     R"SQL({createOrAlter} FUNCTION dbo.fn_GetPropertyIDFromPropertyReference(p_propertyReference varchar) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT split_part(p_propertyReference, chr(9), 1)::integer
$$)SQL"},
    // Operator 0, a master operator, or one who holds a master role.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_IsMasterOperator",
     R"SQL({createOrAlter} FUNCTION dbo.fn_IsMasterOperator(p_UserID integer) RETURNS integer
LANGUAGE sql STABLE AS $$
SELECT CASE WHEN p_UserID = 0
              OR EXISTS (SELECT 1 FROM dbo.USERINFO u WHERE u.UserID = p_UserID AND u.IsMaster <> 0)
              OR EXISTS (SELECT 1 FROM dbo.ROLE_USER_ASSIGNMENTS a JOIN dbo.ROLES r ON r.RoleID = a.RoleID
                         WHERE a.UserID = p_UserID AND (a.Explicit = 1 OR a.Inherited = 1) AND r.IsMaster = 1)
            THEN 1 ELSE 0 END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_IsComputerAdmin",
     R"SQL({createOrAlter} FUNCTION dbo.fn_IsComputerAdmin(p_ComputerID integer, p_UserID integer) RETURNS integer
LANGUAGE sql STABLE AS $$
SELECT CASE WHEN EXISTS (SELECT 1 FROM dbo.COMPUTERS c WHERE c.ComputerID = p_ComputerID AND c.IsDeleted = 0)
             AND (dbo.fn_IsMasterOperator(p_UserID) = 1
                  OR EXISTS (SELECT 1 FROM dbo.COMPUTER_ROLES cr JOIN dbo.ROLE_USER_ASSIGNMENTS a ON a.RoleID = cr.RoleID
                             WHERE cr.ComputerID = p_ComputerID AND cr.IsMember = 1 AND a.UserID = p_UserID
                               AND (a.Explicit = 1 OR a.Inherited = 1))
                  OR EXISTS (SELECT 1 FROM dbo.COMPUTER_ADMINISTRATORS ca
                             WHERE ca.ComputerID = p_ComputerID AND ca.UserID = p_UserID AND ca.IsAdministerable = 1))
            THEN 1 ELSE 0 END
$$)SQL"},
    // The site ID of operator n's own site.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_combine",
     R"SQL({createOrAlter} FUNCTION dbo.fn_combine(p_value integer) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT 4294967296 + p_value
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_IsOperatorSiteID",
     R"SQL({createOrAlter} FUNCTION dbo.fn_IsOperatorSiteID(p_SiteID bigint) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN p_SiteID & 4294967296 <> 0 THEN 1 ELSE 0 END
$$)SQL"},
    // The start of the next larger statistics bin: the hour of a 5-minute
    // bin, else the day.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_StatisticsFloorTime",
     R"SQL({createOrAlter} FUNCTION dbo.fn_StatisticsFloorTime(p_time timestamp, p_duration double precision) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT timestamp '1970-01-01 00:00:00'
       + (floor(extract(epoch FROM p_time) / b.seconds) * b.seconds)::bigint * interval '1 second'
FROM (SELECT CASE WHEN p_duration = 300 THEN 3600 ELSE 86400 END AS seconds) AS b
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_max_int",
     R"SQL({createOrAlter} FUNCTION dbo.fn_max_int(p_a integer, p_b integer) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN p_a >= p_b THEN p_a ELSE p_b END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_max_float",
     R"SQL({createOrAlter} FUNCTION dbo.fn_max_float(p_a double precision, p_b double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN p_a >= p_b THEN p_a ELSE p_b END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_min_float",
     R"SQL({createOrAlter} FUNCTION dbo.fn_min_float(p_a double precision, p_b double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN p_a <= p_b THEN p_a ELSE p_b END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_max_datetime",
     R"SQL({createOrAlter} FUNCTION dbo.fn_max_datetime(p_a timestamp, p_b timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN p_b < p_a THEN p_a ELSE p_b END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_nvl",
     R"SQL({createOrAlter} FUNCTION dbo.fn_nvl(p_var varchar, p_deflt varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT coalesce(p_var, p_deflt)
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "char_to_int",
     R"SQL({createOrAlter} FUNCTION dbo.char_to_int(p_x varchar) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN trim(p_x) = '' THEN 0 ELSE trim(p_x)::integer END
$$)SQL"},
    // Date helpers, for statements that count in whole days, minutes,
    // seconds or milliseconds.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "getutcdate",
     R"SQL({createOrAlter} FUNCTION dbo.getutcdate() RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$
SELECT (now() AT TIME ZONE 'UTC')
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "dateplus",
     R"SQL({createOrAlter} FUNCTION dbo.dateplus(p_type varchar, p_qnt integer, p_date timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE p_type WHEN 'Hour' THEN p_date + p_qnt * interval '1 hour'
                   WHEN 'ss' THEN p_date + p_qnt * interval '1 second'
                   ELSE p_date END
$$)SQL"},
    // The difference of the times of day as hhmmss.ffffff, each part signed
    // like the whole.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "timediff",
     R"SQL({createOrAlter} FUNCTION dbo.timediff(p_d1 timestamp, p_d2 timestamp) RETURNS numeric(20, 6)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT (sign(d.seconds) * (floor(abs(d.seconds) / 3600) * 10000 + floor(mod(abs(d.seconds), 3600) / 60) * 100
                           + mod(abs(d.seconds), 60)))::numeric(20, 6)
FROM (SELECT extract(epoch FROM p_d2::time - p_d1::time) AS seconds) AS d
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "datediffday",
     R"SQL({createOrAlter} FUNCTION dbo.datediffday(p_d1 timestamp, p_d2 timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT p_d2::date - p_d1::date
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "datediffminute",
     R"SQL({createOrAlter} FUNCTION dbo.datediffminute(p_d1 timestamp, p_d2 timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT 1440 * (p_d2::date - p_d1::date) + 60 * (extract(hour FROM p_d2) - extract(hour FROM p_d1))::integer
       + (extract(minute FROM p_d2) - extract(minute FROM p_d1))::integer
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "datediffsecond",
     R"SQL({createOrAlter} FUNCTION dbo.datediffsecond(p_d1 timestamp, p_d2 timestamp) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT trunc(extract(epoch FROM p_d2) - extract(epoch FROM p_d1))::bigint
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "datediffmilli",
     R"SQL({createOrAlter} FUNCTION dbo.datediffmilli(p_d1 timestamp, p_d2 timestamp) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT trunc((extract(epoch FROM p_d2) - extract(epoch FROM p_d1)) * 1000)::bigint
$$)SQL"},
};

}  // namespace

std::span<const DatabaseSchemaObject> PostgreSQLHelperFunctions() { return functions; }
