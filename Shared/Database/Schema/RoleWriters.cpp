#include "Shared/Database/Schema/RoleWriters.h"

namespace {

// A new row's version is the increment of a zero vector; the assignment
// writers set the row of the key they are given, inserting it when missing.
constexpr DatabaseSchemaObject roleWriters[] = {
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "insert_role",
     R"SQL({createOrAlter} FUNCTION dbo.insert_role(p_RoleID integer, p_Name varchar, p_Computers bytea, p_SubscriptionSMIME text,
	p_Description text, p_IsMaster integer, p_CustomContent integer, p_ShowOtherUsersActions integer,
	p_StopOtherUsersActions integer, p_CanCreateActions integer, p_CanLock integer, p_CanSendMultipleRefresh integer,
	p_CanSubmitQueries integer, p_ConsoleLogin integer, p_APILogin integer, p_WebUILogin integer,
	p_PostActionBehavior integer, p_ActionScriptCommands integer, p_UnmanagedAssetPrivilege integer, p_SignedData text)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	INSERT INTO ROLES (RoleID, Name, Computers, SubscriptionSMIME, Description, IsMaster, CustomContent, ShowOtherUsersActions,
		StopOtherUsersActions, CanCreateActions, CanLock, CanSendMultipleRefresh, CanSubmitQueries, ConsoleLogin, APILogin,
		WebUILogin, PostActionBehavior, ActionScriptCommands, UnmanagedAssetPrivilege, IsDeleted, ModificationTime, SignedData,
		ManyVersion)
	VALUES (p_RoleID, p_Name, p_Computers, p_SubscriptionSMIME, p_Description, p_IsMaster, p_CustomContent, p_ShowOtherUsersActions,
		p_StopOtherUsersActions, p_CanCreateActions, p_CanLock, p_CanSendMultipleRefresh, p_CanSubmitQueries, p_ConsoleLogin,
		p_APILogin, p_WebUILogin, p_PostActionBehavior, p_ActionScriptCommands, p_UnmanagedAssetPrivilege, 0,
		timezone('UTC', now()), p_SignedData, fn_IncrementManyVersion(decode('00000000', 'hex')));
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "role_assign_custom_site",
     R"SQL({createOrAlter} FUNCTION dbo.role_assign_custom_site(p_RoleID integer, p_Sitename varchar, p_Privilege integer)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE ROLE_CUSTOM_SITE_ASSIGNMENTS SET Privilege = p_Privilege, IsDeleted = 0,
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE RoleID = p_RoleID AND Sitename = p_Sitename;
	IF NOT FOUND THEN
		INSERT INTO ROLE_CUSTOM_SITE_ASSIGNMENTS (RoleID, Sitename, Privilege, IsDeleted, ManyVersion)
		VALUES (p_RoleID, p_Sitename, p_Privilege, 0, fn_IncrementManyVersion(decode('00000000', 'hex')));
	END IF;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "role_assign_external_site",
     R"SQL({createOrAlter} FUNCTION dbo.role_assign_external_site(p_RoleID integer, p_SiteID integer, p_Privilege integer)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE ROLE_EXTERNAL_SITE_ASSIGNMENTS SET Privilege = p_Privilege, IsDeleted = 0,
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE RoleID = p_RoleID AND SiteID = p_SiteID;
	IF NOT FOUND THEN
		INSERT INTO ROLE_EXTERNAL_SITE_ASSIGNMENTS (RoleID, SiteID, Privilege, IsDeleted, ManyVersion)
		VALUES (p_RoleID, p_SiteID, p_Privilege, 0, fn_IncrementManyVersion(decode('00000000', 'hex')));
	END IF;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "role_assign_group",
     R"SQL({createOrAlter} FUNCTION dbo.role_assign_group(p_RoleID integer, p_LdapID integer, p_GroupDN varchar, p_GroupName varchar)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE ROLE_GROUP_ASSIGNMENTS SET GroupName = p_GroupName, IsDeleted = 0,
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE RoleID = p_RoleID AND LdapID = p_LdapID AND GroupDN = p_GroupDN;
	IF NOT FOUND THEN
		INSERT INTO ROLE_GROUP_ASSIGNMENTS (RoleID, LdapID, GroupDN, GroupName, IsDeleted, ManyVersion)
		VALUES (p_RoleID, p_LdapID, p_GroupDN, p_GroupName, 0, fn_IncrementManyVersion(decode('00000000', 'hex')));
	END IF;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "role_assign_user_explicit",
     R"SQL({createOrAlter} FUNCTION dbo.role_assign_user_explicit(p_RoleID integer, p_UserID integer) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE ROLE_USER_ASSIGNMENTS SET Explicit = 1,
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE RoleID = p_RoleID AND UserID = p_UserID;
	IF NOT FOUND THEN
		INSERT INTO ROLE_USER_ASSIGNMENTS (RoleID, UserID, Explicit, Inherited, ManyVersion)
		VALUES (p_RoleID, p_UserID, 1, 0, fn_IncrementManyVersion(decode('00000000', 'hex')));
	END IF;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "role_assign_user_inherited",
     R"SQL({createOrAlter} FUNCTION dbo.role_assign_user_inherited(p_RoleID integer, p_UserID integer, p_InheritedFrom text)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE ROLE_USER_ASSIGNMENTS SET Inherited = 1, InheritedFrom = p_InheritedFrom,
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE RoleID = p_RoleID AND UserID = p_UserID;
	IF NOT FOUND THEN
		INSERT INTO ROLE_USER_ASSIGNMENTS (RoleID, UserID, Explicit, Inherited, InheritedFrom, ManyVersion)
		VALUES (p_RoleID, p_UserID, 0, 1, p_InheritedFrom, fn_IncrementManyVersion(decode('00000000', 'hex')));
	END IF;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "role_remove_user_explicit",
     R"SQL({createOrAlter} FUNCTION dbo.role_remove_user_explicit(p_RoleID integer, p_UserID integer) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE ROLE_USER_ASSIGNMENTS SET Explicit = 0,
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE RoleID = p_RoleID AND UserID = p_UserID;
END
$$)SQL"},
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "role_remove_user_inherited",
     R"SQL({createOrAlter} FUNCTION dbo.role_remove_user_inherited(p_RoleID integer, p_UserID integer) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	UPDATE ROLE_USER_ASSIGNMENTS SET Inherited = 0, InheritedFrom = NULL,
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE RoleID = p_RoleID AND UserID = p_UserID;
END
$$)SQL"},
    // Inherited assignments come from directory groups, which the caller may
    // want to keep in step with the directory rather than drop with the role.
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "role_delete",
     R"SQL({createOrAlter} FUNCTION dbo.role_delete(p_RoleID integer, p_DeleteInherited integer) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
	IF p_DeleteInherited <> 0 THEN
		UPDATE ROLE_USER_ASSIGNMENTS SET Explicit = 0, Inherited = 0, InheritedFrom = NULL,
			ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
		WHERE RoleID = p_RoleID;
	ELSE
		UPDATE ROLE_USER_ASSIGNMENTS SET Explicit = 0,
			ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
		WHERE RoleID = p_RoleID;
	END IF;
	UPDATE ROLE_GROUP_ASSIGNMENTS SET IsDeleted = 1,
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE RoleID = p_RoleID;
	UPDATE ROLE_EXTERNAL_SITE_ASSIGNMENTS SET IsDeleted = 1,
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE RoleID = p_RoleID;
	UPDATE ROLE_CUSTOM_SITE_ASSIGNMENTS SET IsDeleted = 1,
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE RoleID = p_RoleID;
	UPDATE ROLES SET IsDeleted = 1,
		ManyVersion = fn_IncrementManyVersion(ManyVersion), OriginServerID = NULL, OriginSequence = NULL
	WHERE RoleID = p_RoleID;
END
$$)SQL"},
};

}  // namespace

std::span<const DatabaseSchemaObject> PostgreSQLRoleWriters() { return roleWriters; }
