// Subscribing the server to a gathered site (the action site or an external
// site) and unsubscribing it: the site's SITENAMEMAP row and its SITES row
// change together in one transaction. Rows are never removed; unsubscribing
// marks them deleted and a later subscription revives them. An expected
// modification time that no longer matches the row (compared to whole
// seconds) raises NothingReturnedFromQuery and changes nothing.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

class DatabaseConnection;
class SiteIdentity;

struct SiteSubscribeStatement {
  static constexpr std::string_view SQLServer = "{? = call site_subscribe( ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )}";
  static constexpr std::string_view Relda =
      "merge into sitenamemap as s using table (values (cast(? as integer),cast(? as varchar(256)),cast(? as "
      "VARCHAR(128)),cast(? as clob(2G)),cast(? as smallint),cast(? as clob(2G)),cast(? as clob(2G)),cast(? as "
      "blob(2G)), cast(? as timestamp), cast(? as timestamp))) "
      "v(p_SiteID,p_SiteURL,p_UndecoratedSitename,p_Masthead,p_SubscriptionMode,p_SubscribeSMIME,p_UnsubscribeSMIME,"
      "p_SubscriptionGroup,p_ModificationTime,p_ZeroTime) on s.SiteURL = v.p_SiteURL when matched and ( ( "
      "ModificationTime - MICROSECOND(ModificationTime) MICROSECONDS ) = v.p_ModificationTime or v.p_ModificationTime "
      "= v.p_ZeroTime) then update set (IsDeleted, IsUpgraded, ModificationTime, "
      "Masthead,SubscriptionMode,SubscribeSMIME,UnsubscribeSMIME, SubscriptionGroup, ManyVersion, OriginServerID, "
      "OriginSequence)=(0,0,GETUTCDATE(),v.p_Masthead,v.p_SubscriptionMode,v.p_SubscribeSMIME,v.p_UnsubscribeSMIME,v."
      "p_SubscriptionGroup, fn_IncrementManyVersion( ManyVersion ),null,null) when not matched then "
      "insert(SiteID,SiteURL,Sitename,UndecoratedSitename,Masthead,ModificationTime,SubscriptionMode,SubscribeSMIME,"
      "UnsubscribeSMIME,SubscriptionGroup,IsDeleted,IsUpgraded,EULAAccepted,HasEULA,ManyVersion) "
      "values(v.p_SiteID,v.p_SiteURL,case when v.p_UndecoratedSitename = 'ActionSite' then 'ActionSite' else "
      "v.p_UndecoratedSitename || '__0' end,v.p_UndecoratedSitename,v.p_Masthead,getutcdate(),v.p_SubscriptionMode,v."
      "p_SubscribeSMIME,v.p_UnsubscribeSMIME,v.p_SubscriptionGroup,0,0,0,0,fn_IncrementManyVersion(x'00000000'))";
  static constexpr std::string_view PostgreSQL = "SELECT * FROM dbo.site_subscribe(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
};

struct SubscribedSiteRowStatement {
  static constexpr std::string_view SQLServer =
      "merge into SITES as s using (values(?,?,?,?,?,?,?,?,?,?,?)) as "
      "v(id,type,name,isdeleted,opsiteuserid,isgloballyreadable,description,url,tag,version,signeddata) on s.ID = "
      "v.id when matched then update set Type=v.type,           Name=v.name,           IsDeleted=v.isdeleted,         "
      "  OpsiteUserID=v.opsiteuserid,           Description=v.description,           URL=v.url,           Tag=v.tag,  "
      "         Version=v.version,           SignedData=v.signeddata when not matched then insert "
      "(ID,Type,Name,IsDeleted,OpsiteUserID,IsGloballyReadable,Description,URL,Tag,Version,SignedData) values "
      "(v.id,v.type,v.name,v.isdeleted,v.opsiteuserid,v.isgloballyreadable,v.description,v.url,v.tag,v.version,v."
      "signeddata);";
  static constexpr std::string_view Relda =
      "merge into SITES as s using table (values ( cast(? as bigint), cast(? as smallint), cast(? as varchar(1024)), "
      "cast(? as smallint), cast(? as integer), cast(? as smallint), cast(? as clob(2G)), cast(? as varchar(1024)), "
      "cast(? as varchar(1024)), cast(? as integer), cast(? as clob(2G) ) ) ) v(p_ID, p_Type, p_Name, p_IsDeleted, "
      "p_OpsiteUserID, p_IsGloballyReadable, p_Description, p_URL, p_Tag, p_Version, p_SignedData) on s.ID = v.p_ID "
      "when matched then update set (Type, Name, IsDeleted, OpsiteUserID, Description, URL, Tag, Version, "
      "SignedData)=(p_Type, p_Name, p_IsDeleted, p_OpsiteUserID, p_Description, p_URL, p_Tag, p_Version, "
      "p_SignedData) when not matched then insert (     ID,     Type,     Name,     IsDeleted,     OpsiteUserID,     "
      "IsGloballyReadable,     Description,     URL,     Tag,     Version, SignedData ) values ( v.p_ID, v.p_Type, "
      "v.p_Name, v.p_IsDeleted, v.p_OpsiteUserID, v.p_IsGloballyReadable, v.p_Description, v.p_URL, v.p_Tag, "
      "v.p_Version, v.p_SignedData );";
  static constexpr std::string_view PostgreSQL =
      "INSERT INTO SITES (ID, Type, Name, IsDeleted, OpsiteUserID, IsGloballyReadable, Description, URL, Tag, "
      "Version, SignedData) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (ID) DO UPDATE SET Type = "
      "EXCLUDED.Type, Name = EXCLUDED.Name, IsDeleted = EXCLUDED.IsDeleted, OpsiteUserID = EXCLUDED.OpsiteUserID, "
      "Description = EXCLUDED.Description, URL = EXCLUDED.URL, Tag = EXCLUDED.Tag, Version = EXCLUDED.Version, "
      "SignedData = EXCLUDED.SignedData";
};

struct SiteUnsubscribeStatement {
  static constexpr std::string_view SQLServer = "{call site_unsubscribe( ?, ?, ?, ?, ? )}";
  static constexpr std::string_view Relda =
      "update SITENAMEMAP set IsDeleted        = 1,ModificationTime = GETUTCDATE(),SubscribeSMIME   = "
      "'',UnsubscribeSMIME = ?,Masthead         = ?,ManyVersion      = fn_IncrementManyVersion( ManyVersion "
      "),OriginServerID   = null,OriginSequence   = null where SiteURL = ? and ( ( ModificationTime - "
      "MICROSECOND(ModificationTime) MICROSECONDS ) = ? or ? = ? )";
  static constexpr std::string_view PostgreSQL = "SELECT * FROM dbo.site_unsubscribe(?, ?, ?, ?, ?)";
};

// The routine reports no count on PostgreSQL; the row it changed carries the
// transaction's start time, which no earlier transaction can have written.
inline constexpr char PostgreSQLUnsubscribedRowSelect[] =
    "select count(*) from SITENAMEMAP where SiteURL = ? and IsDeleted = 1 and ModificationTime = "
    "timezone('UTC', now())";
inline constexpr char UnsubscribedSiteRowUpdate[] = "update SITES set IsDeleted = 1 where URL = ?";

// The signed actions of a site, set outside any transaction of their own; a
// site without a row changes nothing. The same on every kind.
inline constexpr char CustomSiteSubscribeMessageUpdate[] =
    "update CUSTOM_SITES set SubscribeSMIME = ?,     ManyVersion      = dbo.fn_IncrementManyVersion( ManyVersion ),    "
    "OriginServerID   = null,    OriginSequence   = null where Sitename = ?";
inline constexpr char CustomSiteUnsubscribeMessageUpdate[] =
    "update CUSTOM_SITES set UnsubscribeSMIME = ?,     ManyVersion      = dbo.fn_IncrementManyVersion( ManyVersion ),  "
    "  OriginServerID   = null,    OriginSequence   = null where Sitename = ?";
inline constexpr char SiteNameMapSubscribeMessageUpdate[] =
    "update SITENAMEMAP set SubscribeSMIME = ?,     ManyVersion      = dbo.fn_IncrementManyVersion( ManyVersion ),    "
    "OriginServerID   = null,    OriginSequence   = null where SiteID = ?";
inline constexpr char SiteNameMapUnsubscribeMessageUpdate[] =
    "update SITENAMEMAP set UnsubscribeSMIME = ?,     ManyVersion      = dbo.fn_IncrementManyVersion( ManyVersion ),  "
    "  OriginServerID   = null,    OriginSequence   = null where SiteID = ?";

// For a custom site or a gathered site; any other site raises
// boost::bad_get before any statement runs.
void SetSiteSubscribeMessage(DatabaseConnection& connection, const SiteIdentity& site, UTF8Ref message);
void SetSiteUnsubscribeMessage(DatabaseConnection& connection, const SiteIdentity& site, UTF8Ref message);

// Raises the masthead parser's exception when the signature cannot be
// verified under the masthead policy; the parsed record is discarded.
void VerifyMastheadSignature(UTF8Ref masthead);

// Microseconds since 1970 (UTC); 0 expects nothing and overwrites.
using ExpectedModificationTime = std::int64_t;

// Verifies the masthead first; nothing is written when that fails.
void SubscribeSite(DatabaseConnection& connection, std::int32_t siteID, UTF8Ref undecoratedName, UTF8Ref siteURL,
                   UTF8Ref masthead, std::uint8_t subscriptionMode, UTF8Ref subscribeAction, UTF8Ref unsubscribeAction,
                   ConstData subscriptionGroup, ExpectedModificationTime expected);

void UnsubscribeSite(DatabaseConnection& connection, UTF8Ref siteURL, UTF8Ref unsubscribeAction, UTF8Ref masthead,
                     ExpectedModificationTime expected);
