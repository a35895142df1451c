// Queries of the REST API that read relays' site versions and the sites an
// operator may see. Each text serves every database kind. The relay-status
// queries end with a blank so that a caller may append a condition or an
// ordering; the "for operator" forms keep the computers the operator (bound
// last) may administer, for operators who are not master operators.
#pragma once

#include <string_view>

// Columns: ComputerID, SiteURL, SiteVersion of the relays of live computers.
inline constexpr std::string_view AllRelayStatusQuery =
    "SELECT R.ComputerID , SiteURL, SiteVersion FROM RELAYSTATUS as R, COMPUTERS as C WHERE R.ComputerID "
    "= C.ComputerID AND C.IsDeleted = 0 ";
// Binds the operator's ID.
inline constexpr std::string_view AllRelayStatusForOperatorQuery =
    "SELECT R.ComputerID , SiteURL, SiteVersion FROM RELAYSTATUS as R, COMPUTERS as C WHERE R.ComputerID "
    "= C.ComputerID AND C.IsDeleted = 0 AND EXISTS ( SELECT * FROM COMPUTER_ADMINISTRATORS AS CA WHERE "
    "CA.ComputerID = C.ComputerID  AND CA.UserID = ? AND CA.IsAdministerable = 1 ) ";
// Binds the computer's ID.
inline constexpr std::string_view RelayStatusQuery =
    "SELECT R.ComputerID , SiteURL, SiteVersion FROM RELAYSTATUS as R, COMPUTERS as C WHERE R.ComputerID "
    "= ?  AND R.ComputerID = C.ComputerID AND C.IsDeleted = 0 ";
// Binds the computer's ID, then the operator's ID.
inline constexpr std::string_view RelayStatusForOperatorQuery =
    "SELECT R.ComputerID , SiteURL, SiteVersion FROM RELAYSTATUS as R, COMPUTERS as C WHERE R.ComputerID "
    "= ?  AND R.ComputerID = C.ComputerID AND C.IsDeleted = 0 AND EXISTS ( SELECT * FROM "
    "COMPUTER_ADMINISTRATORS AS CA WHERE CA.ComputerID = C.ComputerID  AND CA.UserID = ? AND "
    "CA.IsAdministerable = 1 ) ";

// Columns: ID, Name, URL, Type of the live sites, for master operators.
inline constexpr std::string_view AllSitesQuery =
    "SELECT ID, Name, URL, Type FROM SITES WHERE IsDeleted = 0";
// The live sites an operator may see: external sites (type 0) visible to all
// operators, to the operator's masthead user name or to one of the operator's
// roles; every site of type 1; the operator's own operator site (type 3); and
// custom sites (type 2) that the operator reads or writes, that one of the
// operator's roles is assigned, or that are globally readable. Binds the
// operator's ID to all six parameters.
inline constexpr std::string_view VisibleSitesQuery =
    "with VISIBLE_CUSTOM_SITES as ( SELECT CSR.Sitename as SiteName FROM CUSTOM_SITE_READERS as CSR "
    "WHERE CSR.IsDeleted = 0 AND CSR.UserID = ? union all SELECT CSW.Sitename as SiteName FROM "
    "CUSTOM_SITE_WRITERS as CSW WHERE CSW.IsDeleted = 0 AND CSW.UserID= ? union all SELECT RCS.Sitename "
    "as SiteName FROM ROLE_USER_ASSIGNMENTS as RU, ROLE_CUSTOM_SITE_ASSIGNMENTS as RCS WHERE RU.RoleID = "
    "RCS.RoleID AND RCS.IsDeleted = 0 AND RU.UserID = ? union all SELECT CS.SiteName as SiteName FROM "
    "CUSTOM_SITES as CS WHERE CS.IsGloballyReadable = 1 ), VISIBLE_EXTERNAL_SITES as ( SELECT EV.SiteID "
    "as SiteID FROM EXTERNAL_SITE_VISIBILITY as EV, USERINFO as U WHERE U.UserID = ? AND ( "
    "EV.AllOperators = 1 OR EV.Username = U.MastheadUsername ) union all SELECT RES.SiteID as SiteID "
    "FROM ROLE_EXTERNAL_SITE_ASSIGNMENTS as RES, ROLE_USER_ASSIGNMENTS as RU WHERE ( RU.UserID = ? AND "
    "RU.RoleID = RES.RoleID AND RES.IsDeleted = 0 ) ) SELECT ID, Name, URL, Type FROM SITES as S WHERE "
    "S.IsDeleted = 0 AND ( ( S.Type = 0 AND S.ID IN ( SELECT SiteID FROM VISIBLE_EXTERNAL_SITES ) ) OR ( "
    "S.Type = 1 ) OR ( S.Type = 3 AND S.OpsiteUserID = ? ) OR ( S.Type = 2 AND S.Name IN ( SELECT "
    "SiteName FROM VISIBLE_CUSTOM_SITES ) ) )";
