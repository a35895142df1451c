#include "Shared/Server/Operators/FetchUserMap.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCColumns.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/SQLTimestamp.h"
#include "Shared/Server/SignedData/SignedDataVerifier.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// The result columns of the operator select, bound in its order; SignedData
// (the last column) is read whole after each fetch.
class OperatorColumns {
public:
  explicit OperatorColumns(ODBCStatement& statement) : statement_(statement) {
    BindInteger(1, userID_);
    mastheadUsername_.Bind(statement, 2);
    username_.Bind(statement, 3);
    BindByte(4, isMaster_);
    BindByte(5, customContent_);
    BindTime(6, creationTime_);
    BindTime(7, lastLoginTime_);
    BindByte(8, showOtherUsersActions_);
    BindByte(9, stopOtherUsersActions_);
    BindInteger(10, unmanagedAssetPrivilege_);
    BindInteger(11, approverRoleID_);
    BindInteger(12, ldapID_);
    ldapDN_.Bind(statement, 13);
    guid_.Bind(statement, 14);
    BindByte(15, canCreateActions_);
    BindInteger(16, postActionBehavior_);
    BindInteger(17, actionScriptCommands_);
    BindByte(18, canLock_);
    BindByte(19, canSendMultipleRefresh_);
    BindByte(20, canSubmitQueries_);
    BindByte(21, consoleLogin_);
    BindByte(22, apiLogin_);
    BindByte(23, webUILogin_);
    BindByte(24, isDeleted_);
    BindByte(25, loginPermission_);
  }
  OperatorColumns(const OperatorColumns&) = delete;
  OperatorColumns& operator=(const OperatorColumns&) = delete;

  UserInfo Read() {
    UserInfo user;
    user.userID = static_cast<std::uint32_t>(userID_.value);
    user.mastheadUsername = mastheadUsername_.GetText();
    user.username = username_.GetText();
    // The master flag first: the columns that follow say what the master's
    // other privileges are, so none of them is forced.
    Permissions& permissions = user.permissions;
    permissions.SetMaster(Flag(isMaster_));
    permissions.customContent = Flag(customContent_);
    permissions.showOtherUsersActions = Flag(showOtherUsersActions_);
    permissions.stopOtherUsersActions = Flag(stopOtherUsersActions_);
    permissions.canCreateActions = Flag(canCreateActions_);
    permissions.canLock = Flag(canLock_);
    permissions.canSendMultipleRefresh = Flag(canSendMultipleRefresh_);
    permissions.canSubmitQueries = Flag(canSubmitQueries_);
    permissions.consoleLogin = Flag(consoleLogin_);
    permissions.apiLogin = Flag(apiLogin_);
    permissions.webUILogin = Flag(webUILogin_);
    permissions.postActionBehaviorPrivilege = postActionBehavior_.value;
    permissions.actionScriptCommandsPrivilege = actionScriptCommands_.value;
    permissions.unmanagedAssetPrivilege = unmanagedAssetPrivilege_.value;
    permissions.loginPermission = 2;
    user.creationTime = DateTimeFromSQLTimestamp(creationTime_.value);
    user.lastLoginTime = DateTimeFromSQLTimestamp(lastLoginTime_.value);
    user.approverRoleID = Optional(approverRoleID_);
    user.ldapID = Optional(ldapID_);
    if (ldapDN_.Indicator() != SQL_NULL_DATA) user.ldapDN = ldapDN_.GetText();
    if (guid_.Indicator() != SQL_NULL_DATA) user.guid = guid_.GetText();
    user.loginPermission = loginPermission_.value;
    return user;
  }

  std::uint8_t IsDeleted() const noexcept { return isDeleted_.value; }
  AutoUString<UTF8> SignedData() { return statement_.GetStringColumn(26); }

private:
  template <class T>
  struct Column {
    T value{};
    SQLLEN indicator = 0;
  };

  void BindInteger(SQLUSMALLINT column, Column<std::int32_t>& target) {
    statement_.CheckResult(
        SQLBindCol(statement_.GetHandle(), column, SQL_C_SLONG, &target.value, 0, &target.indicator));
  }
  void BindByte(SQLUSMALLINT column, Column<std::uint8_t>& target) {
    statement_.CheckResult(
        SQLBindCol(statement_.GetHandle(), column, SQL_C_UTINYINT, &target.value, 0, &target.indicator));
  }
  void BindTime(SQLUSMALLINT column, Column<SQL_TIMESTAMP_STRUCT>& target) {
    statement_.CheckResult(SQLBindCol(statement_.GetHandle(), column, SQL_C_TYPE_TIMESTAMP, &target.value,
                                      sizeof target.value, &target.indicator));
  }
  static bool Flag(const Column<std::uint8_t>& column) noexcept { return column.value != 0; }
  static std::optional<std::int32_t> Optional(const Column<std::int32_t>& column) {
    if (column.indicator == SQL_NULL_DATA) return std::nullopt;
    return column.value;
  }

  ODBCStatement& statement_;
  Column<std::int32_t> userID_;
  SQLTextColumn<32> mastheadUsername_;
  SQLTextColumn<255> username_;
  Column<std::uint8_t> isMaster_;
  Column<std::uint8_t> customContent_;
  Column<SQL_TIMESTAMP_STRUCT> creationTime_;
  Column<SQL_TIMESTAMP_STRUCT> lastLoginTime_;
  Column<std::uint8_t> showOtherUsersActions_;
  Column<std::uint8_t> stopOtherUsersActions_;
  Column<std::int32_t> unmanagedAssetPrivilege_;
  Column<std::int32_t> approverRoleID_;
  Column<std::int32_t> ldapID_;
  SQLTextColumn<512> ldapDN_;
  SQLTextColumn<36> guid_;
  Column<std::uint8_t> canCreateActions_;
  Column<std::int32_t> postActionBehavior_;
  Column<std::int32_t> actionScriptCommands_;
  Column<std::uint8_t> canLock_;
  Column<std::uint8_t> canSendMultipleRefresh_;
  Column<std::uint8_t> canSubmitQueries_;
  Column<std::uint8_t> consoleLogin_;
  Column<std::uint8_t> apiLogin_;
  Column<std::uint8_t> webUILogin_;
  Column<std::uint8_t> isDeleted_;
  Column<std::uint8_t> loginPermission_;
};

}  // namespace

void SelectOperators(const MastheadLoader& loader, bool verify, ODBCStatement& statement, std::string_view condition,
                     RowReceiver<UserInfo>& receiver) {
  OperatorColumns columns(statement);
  std::string sql(OperatorSelect);
  sql += condition;
  statement.ExecuteDirect(UTF8Ref(sql));
  receiver.BeginRows();
  while (statement.Fetch()) {
    const UserInfo user = columns.Read();
    const AutoUString<UTF8> signedData = columns.SignedData();
    SignedDataVerifier verifier(loader, verify, signedData.Ref(), "USERINFO", std::to_string(user.userID),
                                UserInfoAttributeNames());
    verifier.AddUserFields(user, 0).AddByteField(columns.IsDeleted(), UserInfoIsDeletedField);
    verifier.Verify();
    receiver.Row(user);
  }
  receiver.EndRows();
}

void FetchUserMapWhere(const MastheadLoader& loader, bool verify, ODBCStatement& statement,
                       std::string_view condition, OperatorsByName& operators) {
  MakeUserMap receiver(operators);
  SelectOperators(loader, verify, statement, condition, receiver);
}

void FetchUserMap(const MastheadLoader& loader, bool verify, DatabaseConnection& connection,
                  OperatorsByName& operators) {
  ODBCStatement statement(connection.GetODBCConnection());
  FetchUserMapWhere(loader, verify, statement, "IsDeleted = 0", operators);
}
