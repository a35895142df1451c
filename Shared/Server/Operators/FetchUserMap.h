// The operators of USERINFO as UserInfo records. Every row's SignedData is
// checked against the row's fields before the row is handed on, so an
// operator changed behind the server's back stops the read with
// SignedDataVerificationFailure (the rows before it have been handed on).
#pragma once

#include "Shared/Database/RowReceiver.h"
#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Store/Permissions/OperatorsByName.h"

#include <string_view>

class DatabaseConnection;
class MastheadLoader;
class ODBCStatement;

// The one select of operator rows; the caller's condition follows "where ".
inline constexpr std::string_view OperatorSelect =
    "select UserID, MastheadUsername, Username, IsMaster, CustomContent, UserCreationTime, LastLoginTime, "
    "ShowOtherUsersActions, StopOtherUsersActions, UnmanagedAssetPrivilege, ApproverRoleID, LdapID, LdapDN, GUID, "
    "CanCreateActions, PostActionBehavior, ActionScriptCommands, CanLock, CanSendMultipleRefresh, CanSubmitQueries, "
    "ConsoleLogin, APILogin, WebUILogin, IsDeleted, LoginPermission, SignedData from USERINFO where ";

// Adds each row to an operator map under its masthead user name; an equal
// name (any letter case) replaces the earlier row.
class MakeUserMap : public RowReceiver<UserInfo> {
public:
  explicit MakeUserMap(OperatorsByName& operators) noexcept : operators_(&operators) {}

  void Row(const UserInfo& row) override { operators_->Add(row); }

private:
  OperatorsByName* operators_;
};

// Runs the select with the condition, which the caller writes and never
// takes from input. `verify` is the server's signing setting: without it the
// signatures are not judged.
void SelectOperators(const MastheadLoader& loader, bool verify, ODBCStatement& statement, std::string_view condition,
                     RowReceiver<UserInfo>& receiver);
void FetchUserMapWhere(const MastheadLoader& loader, bool verify, ODBCStatement& statement,
                       std::string_view condition, OperatorsByName& operators);
// Every operator that is not deleted.
void FetchUserMap(const MastheadLoader& loader, bool verify, DatabaseConnection& connection,
                  OperatorsByName& operators);
