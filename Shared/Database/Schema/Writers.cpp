#include "Shared/Database/Schema/Writers.h"

namespace {

// Conventions of these routines: times are UTC (timezone('UTC', now())); a
// new replicated row starts with the increment of a zero vector; a site row's
// ModificationTime is compared to the caller's to whole seconds, unless the
// caller passes its zero time, which switches the comparison off.
constexpr DatabaseSchemaObject writers[] = {
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "site_subscribe",
     R"SQL({createOrAlter} FUNCTION dbo.site_subscribe(p_SiteID integer, p_SiteURL varchar, p_UndecoratedSitename varchar, p_Masthead text,
	p_SubscriptionMode integer, p_SubscribeSMIME text, p_UnsubscribeSMIME text, p_SubscriptionGroup bytea,
	p_LastModificationTime timestamp, p_ZeroTime timestamp) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
	v_now timestamp := timezone('UTC', now());
	v_changed bigint;
BEGIN
	UPDATE SITENAMEMAP SET IsDeleted = 0, ModificationTime = v_now, Masthead = p_Masthead, SubscriptionMode = p_SubscriptionMode,
		SubscribeSMIME = p_SubscribeSMIME, UnsubscribeSMIME = p_UnsubscribeSMIME, SubscriptionGroup = p_SubscriptionGroup,
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE SiteURL = p_SiteURL
	  AND (p_LastModificationTime = p_ZeroTime OR date_trunc('second', ModificationTime) = date_trunc('second', p_LastModificationTime));
	GET DIAGNOSTICS v_changed = ROW_COUNT;
	IF v_changed > 0 THEN
		RETURN 1;
	END IF;
	IF EXISTS (SELECT 1 FROM SITENAMEMAP WHERE SiteURL = p_SiteURL) THEN
		RETURN 0;
	END IF;
	INSERT INTO SITENAMEMAP (SiteID, SiteURL, Sitename, UndecoratedSitename, Masthead, ModificationTime, SubscriptionMode,
		SubscribeSMIME, UnsubscribeSMIME, SubscriptionGroup, IsDeleted, IsUpgraded, EULAAccepted, HasEULA, ManyVersion)
	VALUES (p_SiteID, p_SiteURL,
		CASE WHEN p_UndecoratedSitename = 'ActionSite' THEN 'ActionSite' ELSE p_UndecoratedSitename || '__0' END,
		p_UndecoratedSitename, p_Masthead, v_now, p_SubscriptionMode, p_SubscribeSMIME, p_UnsubscribeSMIME, p_SubscriptionGroup,
		0, 0, 0, 0, fn_IncrementManyVersion(decode('00000000', 'hex')));
	RETURN 1;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "site_unsubscribe",
     R"SQL({createOrAlter} FUNCTION dbo.site_unsubscribe(p_SiteURL varchar, p_UnsubscribeSMIME text, p_Masthead text,
	p_LastModificationTime timestamp, p_ZeroTime timestamp) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE SITENAMEMAP SET IsDeleted = 1, ModificationTime = timezone('UTC', now()), SubscribeSMIME = '',
		UnsubscribeSMIME = p_UnsubscribeSMIME, Masthead = p_Masthead,
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE SiteURL = p_SiteURL
	  AND (p_LastModificationTime = p_ZeroTime OR date_trunc('second', ModificationTime) = date_trunc('second', p_LastModificationTime));
END
$$)SQL"},
    // Keeps the site's origin: a new masthead of a replicated site is no
    // change of this server's.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "site_update",
     R"SQL({createOrAlter} FUNCTION dbo.site_update(p_SiteID integer, p_SiteURL varchar, p_UndecoratedSitename varchar, p_Masthead text,
	p_Tag varchar) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
	v_now timestamp := timezone('UTC', now());
BEGIN
	UPDATE SITENAMEMAP SET ModificationTime = v_now, Masthead = p_Masthead, ManyVersion = fn_IncrementManyVersion(ManyVersion)
	WHERE SiteURL = p_SiteURL;
	IF NOT FOUND THEN
		INSERT INTO SITENAMEMAP (SiteID, SiteURL, Sitename, UndecoratedSitename, Masthead, ModificationTime, SubscriptionMode,
			SubscribeSMIME, UnsubscribeSMIME, IsDeleted, IsUpgraded, EULAAccepted, HasEULA, ManyVersion)
		VALUES (p_SiteID, p_SiteURL,
			CASE WHEN p_UndecoratedSitename = 'ActionSite' THEN 'ActionSite' ELSE p_UndecoratedSitename || '__0' END,
			p_UndecoratedSitename, p_Masthead, v_now, 1, '', '', 1, 0, 0, 0, fn_IncrementManyVersion(decode('00000000', 'hex')));
	END IF;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "site_updateVersion",
     R"SQL({createOrAlter} FUNCTION dbo.site_updateVersion(p_SiteID integer, p_Version integer, p_DisplayName varchar, p_HasEULA integer,
	p_SiteData bytea, p_SubscriptionMode integer, p_SubscribeSMIME text, p_UnsubscribeSMIME text,
	p_ModificationTime timestamp, p_ZeroTime timestamp) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE SITENAMEMAP SET Sitename = UndecoratedSitename || '__' || p_Version, DisplayName = p_DisplayName, HasEULA = p_HasEULA,
		SiteData = p_SiteData, SubscriptionMode = p_SubscriptionMode, SubscribeSMIME = p_SubscribeSMIME,
		UnsubscribeSMIME = p_UnsubscribeSMIME,
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE SiteID = p_SiteID
	  AND (p_ModificationTime = p_ZeroTime OR date_trunc('second', ModificationTime) = date_trunc('second', p_ModificationTime));
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "sitelisting_nextVersion",
     R"SQL({createOrAlter} FUNCTION dbo.sitelisting_nextVersion(p_SiteTag varchar) RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
	RETURN coalesce((SELECT l.Version + 1 FROM SITE_LISTINGS l
	                 WHERE l.SiteTag = p_SiteTag AND l.OriginServerID = (SELECT d.ServerID FROM DBINFO d LIMIT 1)), 1);
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "sitelisting_insert",
     R"SQL({createOrAlter} FUNCTION dbo.sitelisting_insert(p_SiteTag varchar, p_Version integer, p_ManyVersion bytea, p_Listing bytea,
	p_Fullsite bytea) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO SITE_LISTINGS AS l (SiteTag, Version, ManyVersion, Listing, Fullsite, OriginServerID)
	VALUES (p_SiteTag, p_Version, p_ManyVersion, p_Listing, p_Fullsite, (SELECT d.ServerID FROM DBINFO d LIMIT 1))
	ON CONFLICT (SiteTag, OriginServerID) DO UPDATE
	SET Listing = EXCLUDED.Listing, Fullsite = EXCLUDED.Fullsite, Version = EXCLUDED.Version, ManyVersion = EXCLUDED.ManyVersion;
END
$$)SQL"},
    // Listings that some server has not yet been sent in their current version.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "sitelisting_fetchNew",
     R"SQL({createOrAlter} FUNCTION dbo.sitelisting_fetchNew()
RETURNS TABLE (SiteTag varchar, Version integer, OriginServerID smallint, ManyVersion bytea, Listing bytea, Fullsite bytea)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	SELECT l.SiteTag, l.Version, l.OriginServerID, l.ManyVersion, l.Listing, l.Fullsite FROM SITE_LISTINGS l
	WHERE NOT EXISTS (SELECT 1 FROM SITE_LISTINGS_PROPAGATED p
	                  WHERE p.SiteTag = l.SiteTag AND p.ServerID = l.OriginServerID
	                    AND fn_ManyVersionDominates(p.ManyVersion, l.ManyVersion) = 1);
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "sitelisting_setPropagated",
     R"SQL({createOrAlter} FUNCTION dbo.sitelisting_setPropagated(p_SiteTag varchar, p_ServerID integer, p_ManyVersion bytea)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO SITE_LISTINGS_PROPAGATED (SiteTag, ServerID, ManyVersion) VALUES (p_SiteTag, p_ServerID, p_ManyVersion)
	ON CONFLICT (SiteTag, ServerID) DO UPDATE SET ManyVersion = EXCLUDED.ManyVersion;
END
$$)SQL"},
    // A deleted custom site of the name comes back under the new ID, keeping
    // its origin; a live one makes the insert fail on the name.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "custom_site_create",
     R"SQL({createOrAlter} FUNCTION dbo.custom_site_create(p_SiteID bigint, p_Sitename varchar, p_DomainID varchar, p_CreatorUserID integer)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
	v_now timestamp := timezone('UTC', now());
BEGIN
	UPDATE CUSTOM_SITES SET SiteID = p_SiteID, CreatorUserID = p_CreatorUserID, CreationDate = v_now, ModificationTime = v_now,
		IsGloballyReadable = 0, SiteDescription = '', DomainID = p_DomainID, SubscriptionMode = 1, IsDeleted = 0,
		SubscribeSMIME = NULL, UnsubscribeSMIME = NULL, SubscriptionGroup = NULL, ManyVersion = fn_IncrementManyVersion(ManyVersion)
	WHERE Sitename = p_Sitename AND IsDeleted = 1;
	IF NOT FOUND THEN
		INSERT INTO CUSTOM_SITES (SiteID, Sitename, CreatorUserID, CreationDate, ModificationTime, IsGloballyReadable,
			SiteDescription, DomainID, SubscriptionMode, IsDeleted, ManyVersion)
		VALUES (p_SiteID, p_Sitename, p_CreatorUserID, v_now, v_now, 0, '', p_DomainID, 1, 0,
			fn_IncrementManyVersion(decode('00000000', 'hex')));
	END IF;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "custom_site_update",
     R"SQL({createOrAlter} FUNCTION dbo.custom_site_update(p_Sitename varchar, p_IsGloballyReadable integer, p_SiteDescription text,
	p_DomainID varchar, p_SubscriptionMode integer, p_SubscribeSMIME text, p_UnsubscribeSMIME text, p_SubscriptionGroup bytea)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE CUSTOM_SITES SET IsGloballyReadable = p_IsGloballyReadable, SiteDescription = p_SiteDescription, DomainID = p_DomainID,
		SubscriptionMode = p_SubscriptionMode, SubscribeSMIME = p_SubscribeSMIME, UnsubscribeSMIME = p_UnsubscribeSMIME,
		SubscriptionGroup = p_SubscriptionGroup, ModificationTime = timezone('UTC', now()),
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE Sitename = p_Sitename;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "custom_site_delete",
     R"SQL({createOrAlter} FUNCTION dbo.custom_site_delete(p_Sitename varchar, p_UnsubscribeSMIME text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE CUSTOM_SITES SET IsDeleted = 1, SubscribeSMIME = '', UnsubscribeSMIME = p_UnsubscribeSMIME,
		ModificationTime = timezone('UTC', now()),
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE Sitename = p_Sitename;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "webui_site_subscribe",
     R"SQL({createOrAlter} FUNCTION dbo.webui_site_subscribe(p_ID integer, p_URL varchar, p_Name varchar, p_Masthead text)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO WEBUI_SITES AS s (ID, URL, Name, Masthead, IsDeleted, ManyVersion)
	VALUES (p_ID, p_URL, p_Name, p_Masthead, 0, fn_IncrementManyVersion(decode('00000000', 'hex')))
	ON CONFLICT (ID) DO UPDATE
	SET IsDeleted = 0, URL = EXCLUDED.URL, Name = EXCLUDED.Name, Masthead = EXCLUDED.Masthead,
		ManyVersion = fn_IncrementManyVersion(s.ManyVersion), OriginServerID = NULL, OriginSequence = NULL;
END
$$)SQL"},
    // The operator named gets the certificate as their publisher certificate
    // only while they have none, also when the certificate is stored already.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "certificates_addCertificate",
     R"SQL({createOrAlter} FUNCTION dbo.certificates_addCertificate(p_SHA1Hash bytea, p_Subject varchar, p_Issuer varchar,
	p_SerialNumber integer, p_UserID varchar, p_Certificate bytea) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	IF p_UserID IS NOT NULL AND p_UserID <> '' THEN
		UPDATE USERINFO SET PublisherCertSHA1Hash = p_SHA1Hash, ManyVersion = fn_IncrementManyVersion(ManyVersion),
			OriginServerID = NULL, OriginSequence = NULL
		WHERE Username = p_UserID AND PublisherCertSHA1Hash IS NULL;
	END IF;
	INSERT INTO CERTIFICATES (SHA1Hash, Subject, Issuer, SerialNumber, Certificate, ManyVersion)
	VALUES (p_SHA1Hash, p_Subject, p_Issuer, p_SerialNumber, p_Certificate, fn_IncrementManyVersion(decode('00000000', 'hex')))
	ON CONFLICT (SHA1Hash) DO NOTHING;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "certificates_addSupportingCertificate",
     R"SQL({createOrAlter} FUNCTION dbo.certificates_addSupportingCertificate(p_SiteType integer, p_SiteTag varchar, p_SHA1Hash bytea)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO SITE_SUPPORTING_CERTIFICATES (SiteType, SiteTag, SHA1Hash) VALUES (p_SiteType, p_SiteTag, p_SHA1Hash)
	ON CONFLICT (SiteType, SiteTag, SHA1Hash) DO NOTHING;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "certificates_updateRevocations",
     R"SQL({createOrAlter} FUNCTION dbo.certificates_updateRevocations(p_SHA1Hash bytea, p_Revocations bytea) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE CERTIFICATES SET Revocations = p_Revocations, ManyVersion = fn_IncrementManyVersion(ManyVersion),
		OriginServerID = NULL, OriginSequence = NULL
	WHERE SHA1Hash = p_SHA1Hash;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "update_webui_certificate",
     R"SQL({createOrAlter} FUNCTION dbo.update_webui_certificate(p_Host varchar, p_Serial integer, p_Certificate bytea)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO WEBUI_CERTIFICATES (Host, Serial, Certificate, IsRevoked) VALUES (p_Host, p_Serial, p_Certificate, 0)
	ON CONFLICT (Host) DO UPDATE
	SET Certificate = EXCLUDED.Certificate, Serial = EXCLUDED.Serial, IsRevoked = 0, RevokedTime = NULL;
END
$$)SQL"},
    // An action that has flags already makes this fail on its key.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "action_create",
     R"SQL({createOrAlter} FUNCTION dbo.action_create(p_ActionID integer, p_IssuerID integer, p_TargetingMethod integer)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO ACTION_FLAGS (ActionID, IssuerID, IsDeleted, TargetingMethod, ManyVersion)
	VALUES (p_ActionID, p_IssuerID, 0, p_TargetingMethod, fn_IncrementManyVersion(decode('00000000', 'hex')));
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "action_delete",
     R"SQL({createOrAlter} FUNCTION dbo.action_delete(p_ActionID integer) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE ACTION_FLAGS SET IsDeleted = 1, ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE ActionID = p_ActionID;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "undelete_action",
     R"SQL({createOrAlter} FUNCTION dbo.undelete_action(p_ActionID integer) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE ACTION_FLAGS SET IsDeleted = 0, ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE ActionID = p_ActionID;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "update_uploads",
     R"SQL({createOrAlter} FUNCTION dbo.update_uploads(p_BaseDirectory integer, p_FileName varchar, p_FileSize bigint, p_SHA1Hash bytea,
	p_SHA256Hash bytea, p_IsDeleted integer, p_EncryptKey bytea, p_EncryptIV bytea) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO UPLOADS AS u (BaseDirectory, FileName, FileSize, SHA1Hash, SHA256Hash, IsDeleted, LastUpdateTime, EncryptKey, EncryptIV,
		ManyVersion)
	VALUES (p_BaseDirectory, p_FileName, p_FileSize, p_SHA1Hash, p_SHA256Hash, p_IsDeleted, timezone('UTC', now()), p_EncryptKey,
		p_EncryptIV, fn_IncrementManyVersion(decode('00000000', 'hex')))
	ON CONFLICT (BaseDirectory, FileName) DO UPDATE
	SET FileSize = EXCLUDED.FileSize, SHA1Hash = EXCLUDED.SHA1Hash, SHA256Hash = EXCLUDED.SHA256Hash, IsDeleted = EXCLUDED.IsDeleted,
		LastUpdateTime = EXCLUDED.LastUpdateTime, EncryptKey = EXCLUDED.EncryptKey, EncryptIV = EXCLUDED.EncryptIV,
		ManyVersion = fn_IncrementManyVersion(u.ManyVersion), OriginServerID = NULL, OriginSequence = NULL;
END
$$)SQL"},
    // This server holds the upload in the version the upload row has: the
    // vector is copied, not incremented. 0 when no upload matches.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "update_uploads_availability",
     R"SQL({createOrAlter} FUNCTION dbo.update_uploads_availability(p_BaseDirectory integer, p_FileName varchar, p_SHA1Hash bytea,
	p_SHA256Hash bytea, p_ChangeTime bigint) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
	v_manyVersion bytea;
BEGIN
	SELECT u.ManyVersion INTO v_manyVersion FROM UPLOADS u
	WHERE u.BaseDirectory = p_BaseDirectory AND u.FileName = p_FileName
	  AND (u.SHA1Hash IS NOT DISTINCT FROM p_SHA1Hash OR u.SHA256Hash IS NOT DISTINCT FROM p_SHA256Hash);
	IF NOT FOUND THEN
		RETURN 0;
	END IF;
	INSERT INTO UPLOADS_AVAILABILITY AS a (ServerID, BaseDirectory, FileName, ChangeTime, ManyVersion)
	VALUES ((SELECT d.ServerID FROM DBINFO d LIMIT 1), p_BaseDirectory, p_FileName, p_ChangeTime, v_manyVersion)
	ON CONFLICT (ServerID, BaseDirectory, FileName) DO UPDATE
	SET ManyVersion = EXCLUDED.ManyVersion, ChangeTime = EXCLUDED.ChangeTime, OriginServerID = NULL, OriginSequence = NULL;
	RETURN 1;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "update_remedo_visibility",
     R"SQL({createOrAlter} FUNCTION dbo.update_remedo_visibility(p_siteID integer, p_remedoID integer, p_isVisible integer)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO REMEDO_VISIBILITY AS v (SiteID, RemedoID, IsVisible, ManyVersion)
	VALUES (p_siteID, p_remedoID, p_isVisible, fn_IncrementManyVersion(decode('00000000', 'hex')))
	ON CONFLICT (SiteID, RemedoID) DO UPDATE
	SET IsVisible = EXCLUDED.IsVisible, ManyVersion = fn_IncrementManyVersion(v.ManyVersion), OriginServerID = NULL, OriginSequence = NULL;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "update_user_remedo_visibility",
     R"SQL({createOrAlter} FUNCTION dbo.update_user_remedo_visibility(p_Username varchar, p_siteID integer, p_remedoID integer,
	p_isVisible integer) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO USER_REMEDO_VISIBILITY AS v (Username, SiteID, RemedoID, IsVisible, ManyVersion)
	VALUES (p_Username, p_siteID, p_remedoID, p_isVisible, fn_IncrementManyVersion(decode('00000000', 'hex')))
	ON CONFLICT (Username, SiteID, RemedoID) DO UPDATE
	SET IsVisible = EXCLUDED.IsVisible, ManyVersion = fn_IncrementManyVersion(v.ManyVersion), OriginServerID = NULL, OriginSequence = NULL;
END
$$)SQL"},
    // A visibility for all operators names no operator; it is kept under the
    // operator name of one blank, which the next call finds again.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "update_external_site_visibility",
     R"SQL({createOrAlter} FUNCTION dbo.update_external_site_visibility(p_SiteID integer, p_Username varchar, p_AllOperators integer,
	p_IsVisible integer) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO EXTERNAL_SITE_VISIBILITY AS v (SiteID, Username, AllOperators, IsVisible, ManyVersion)
	VALUES (p_SiteID, coalesce(p_Username, ' '), p_AllOperators, p_IsVisible, fn_IncrementManyVersion(decode('00000000', 'hex')))
	ON CONFLICT (SiteID, Username, AllOperators) DO UPDATE
	SET IsVisible = EXCLUDED.IsVisible, ManyVersion = fn_IncrementManyVersion(v.ManyVersion), OriginServerID = NULL, OriginSequence = NULL;
END
$$)SQL"},
    // Lifting an exclusion renews the change stamps of the property's results,
    // so that readers that follow stamps fetch what changed meanwhile.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "update_property_results_exclusions",
     R"SQL({createOrAlter} FUNCTION dbo.update_property_results_exclusions(p_SiteID integer, p_AnalysisID integer, p_PropertyID integer,
	p_Exclude integer) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE PROPERTY_RESULTS_EXCLUSIONS SET Exclude = p_Exclude, ManyVersion = fn_IncrementManyVersion(ManyVersion),
		OriginServerID = NULL, OriginSequence = NULL
	WHERE SiteID = p_SiteID AND AnalysisID = p_AnalysisID AND PropertyID = p_PropertyID;
	IF FOUND THEN
		IF p_Exclude = 0 THEN
			UPDATE QUESTIONRESULTS SET ResultsCount = ResultsCount
			WHERE SiteID = p_SiteID AND AnalysisID = p_AnalysisID AND PropertyID = p_PropertyID;
		END IF;
	ELSE
		INSERT INTO PROPERTY_RESULTS_EXCLUSIONS (SiteID, AnalysisID, PropertyID, Exclude, ManyVersion)
		VALUES (p_SiteID, p_AnalysisID, p_PropertyID, p_Exclude, fn_IncrementManyVersion(decode('00000000', 'hex')));
	END IF;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "insert_computer_registration",
     R"SQL({createOrAlter} FUNCTION dbo.insert_computer_registration(p_ComputerID integer, p_ParentID integer, p_IsRelay integer,
	p_IsProxyDevice integer, p_IsVirtualDevice integer, p_IsWakeOnLANForwarder integer, p_IPAddress varchar, p_Subnet varchar,
	p_MACAddress varchar, p_ClientVersion varchar, p_RelayVersion varchar, p_RegistrationSequence integer,
	p_MACAddressList varchar, p_HardwareInfo varchar) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO COMPUTER_REGISTRATIONS (ComputerID, ParentID, IsRelay, IsProxyDevice, IsVirtualDevice, IsWakeOnLANForwarder,
		IPAddress, Subnet, MACAddress, ClientVersion, RelayVersion, RegistrationTime, RegistrationSequence, ResendReportsRequired,
		LastGoodReportSequence, LastBadReportSequence, MACAddressList, HardwareInfo, ManyVersion)
	VALUES (p_ComputerID, p_ParentID, p_IsRelay, p_IsProxyDevice, p_IsVirtualDevice, p_IsWakeOnLANForwarder, p_IPAddress,
		p_Subnet, p_MACAddress, p_ClientVersion, p_RelayVersion, timezone('UTC', now()), p_RegistrationSequence, 0, 0, 0,
		p_MACAddressList, p_HardwareInfo, fn_IncrementManyVersion(decode('00000000', 'hex')));
END
$$)SQL"},
    // An older registration (a smaller sequence) does not replace a newer one
    // unless the caller allows it or the client restarted its count (0).
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "update_computer_registration",
     R"SQL({createOrAlter} FUNCTION dbo.update_computer_registration(p_ComputerID integer, p_ParentID integer, p_IsRelay integer,
	p_IsProxyDevice integer, p_IsVirtualDevice integer, p_IsWakeOnLANForwarder integer, p_IPAddress varchar, p_Subnet varchar,
	p_MACAddress varchar, p_ClientVersion varchar, p_RelayVersion varchar, p_RegistrationSequence integer,
	p_MACAddressList varchar, p_HardwareInfo varchar, p_AllowRollback integer) RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
	v_changed integer;
BEGIN
	UPDATE COMPUTER_REGISTRATIONS SET ParentID = p_ParentID, IsRelay = p_IsRelay, IsProxyDevice = p_IsProxyDevice,
		IsVirtualDevice = p_IsVirtualDevice, IsWakeOnLANForwarder = p_IsWakeOnLANForwarder, IPAddress = p_IPAddress,
		Subnet = p_Subnet, MACAddress = p_MACAddress, ClientVersion = p_ClientVersion, RelayVersion = p_RelayVersion,
		RegistrationSequence = p_RegistrationSequence, MACAddressList = p_MACAddressList, HardwareInfo = p_HardwareInfo,
		RegistrationTime = timezone('UTC', now()),
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE ComputerID = p_ComputerID
	  AND (p_AllowRollback = 1 OR RegistrationSequence < p_RegistrationSequence OR p_RegistrationSequence = 0);
	GET DIAGNOSTICS v_changed = ROW_COUNT;
	RETURN v_changed;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "computer_registration_set_resend_report",
     R"SQL({createOrAlter} FUNCTION dbo.computer_registration_set_resend_report() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE COMPUTER_REGISTRATIONS r SET ResendReportsRequired = 1, LastGoodReportSequence = 0, LastBadReportSequence = 0,
		ManyVersion = fn_IncrementManyVersion(r.ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE r.ResendReportsRequired = 0
	  AND EXISTS (SELECT 1 FROM COMPUTERS c WHERE c.ComputerID = r.ComputerID AND c.IsDeleted = 1);
END
$$)SQL"},
    // Hands out the whole new version vector.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "IncrementMailboxVersion",
     R"SQL({createOrAlter} FUNCTION dbo.IncrementMailboxVersion(p_ComputerID integer) RETURNS TABLE (Version bytea) LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
	RETURN QUERY
	INSERT INTO MAILBOX_COMPUTERS AS m (ComputerID, Version, Timestamp)
	VALUES (p_ComputerID, fn_IncrementManyVersion(decode('00000000', 'hex')), timezone('UTC', now()))
	ON CONFLICT (ComputerID) DO UPDATE
	SET Version = fn_IncrementManyVersion(m.Version), Timestamp = EXCLUDED.Timestamp, OriginServerID = NULL, OriginSequence = NULL
	RETURNING m.Version;
END
$$)SQL"},
    // The database's epoch is the local time of the server.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "update_dbinfo",
     R"SQL({createOrAlter} FUNCTION dbo.update_dbinfo(p_version varchar, p_serverId integer) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE DBINFO SET Version = p_version, ServerID = p_serverId, DatabaseEpoch = localtimestamp;
	IF NOT FOUND THEN
		INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES (p_version, p_serverId, localtimestamp);
	END IF;
END
$$)SQL"},
    // Setting names match without regard to case.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "update_adminfields",
     R"SQL({createOrAlter} FUNCTION dbo.update_adminfields(p_FieldName varchar, p_FieldContents text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE ADMINFIELDS SET FieldContents = p_FieldContents, IsDeleted = 0, ManyVersion = fn_IncrementManyVersion(ManyVersion),
		OriginServerID = NULL, OriginSequence = NULL
	WHERE lower(FieldName) = lower(p_FieldName);
	IF NOT FOUND THEN
		INSERT INTO ADMINFIELDS AS f (FieldName, FieldContents, IsDeleted, ManyVersion)
		VALUES (p_FieldName, p_FieldContents, 0, fn_IncrementManyVersion(decode('00000000', 'hex')))
		ON CONFLICT (FieldName) DO UPDATE
		SET FieldContents = EXCLUDED.FieldContents, IsDeleted = 0, ManyVersion = fn_IncrementManyVersion(f.ManyVersion),
			OriginServerID = NULL, OriginSequence = NULL;
	END IF;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "update_webui_data",
     R"SQL({createOrAlter} FUNCTION dbo.update_webui_data(p_App varchar, p_Name varchar, p_Value bytea) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO WEBUI_DATA AS w (App, Name, Value, IsDeleted, ManyVersion)
	VALUES (p_App, p_Name, p_Value, 0, fn_IncrementManyVersion(decode('00000000', 'hex')))
	ON CONFLICT (App, Name) DO UPDATE
	SET Value = EXCLUDED.Value, IsDeleted = 0, ManyVersion = fn_IncrementManyVersion(w.ManyVersion),
		OriginServerID = NULL, OriginSequence = NULL;
END
$$)SQL"},
    // One waiting request per table is enough: the web interface reads all
    // changes of the table once it takes the request.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "notify_webui_for_datasynch",
     R"SQL({createOrAlter} FUNCTION dbo.notify_webui_for_datasynch(p_Tablename varchar, p_Sequence bigint) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO webui.WEBUI_REQUEST_QUEUE (TableName, Acquired, Sequence) VALUES (p_Tablename, 0, p_Sequence)
	ON CONFLICT (TableName, Acquired) DO NOTHING;
END
$$)SQL"},
};

}  // namespace

std::span<const DatabaseSchemaObject> PostgreSQLWriters() { return writers; }
