#include "Shared/Store/Permissions/Permissions.h"

#include <algorithm>

void Permissions::SetMaster(bool master) noexcept {
  isMaster = master;
  if (!master) return;
  consoleLogin = true;
  apiLogin = true;
  webUILogin = true;
  stopOtherUsersActions = true;
  loginPermission = 2;
}

void Permissions::Merge(const Permissions& role) noexcept {
  if (isMaster || role.isMaster) SetMaster(true);
  customContent = customContent || role.customContent;
  showOtherUsersActions = showOtherUsersActions || role.showOtherUsersActions;
  stopOtherUsersActions = stopOtherUsersActions || role.stopOtherUsersActions;
  canCreateActions = canCreateActions || role.canCreateActions;
  canLock = canLock || role.canLock;
  canSendMultipleRefresh = canSendMultipleRefresh || role.canSendMultipleRefresh;
  canSubmitQueries = canSubmitQueries || role.canSubmitQueries;
  consoleLogin = consoleLogin || role.consoleLogin;
  apiLogin = apiLogin || role.apiLogin;
  webUILogin = webUILogin || role.webUILogin;
  postActionBehaviorPrivilege = std::max(postActionBehaviorPrivilege, role.postActionBehaviorPrivilege);
  actionScriptCommandsPrivilege = std::max(actionScriptCommandsPrivilege, role.actionScriptCommandsPrivilege);
  unmanagedAssetPrivilege = std::max(unmanagedAssetPrivilege, role.unmanagedAssetPrivilege);
}

bool operator==(const Permissions& a, const Permissions& b) noexcept {
  return a.isMaster == b.isMaster && a.customContent == b.customContent &&
         a.showOtherUsersActions == b.showOtherUsersActions && a.stopOtherUsersActions == b.stopOtherUsersActions &&
         a.canCreateActions == b.canCreateActions && a.canLock == b.canLock &&
         a.canSendMultipleRefresh == b.canSendMultipleRefresh && a.canSubmitQueries == b.canSubmitQueries &&
         a.consoleLogin == b.consoleLogin && a.apiLogin == b.apiLogin && a.webUILogin == b.webUILogin &&
         a.postActionBehaviorPrivilege == b.postActionBehaviorPrivilege &&
         a.actionScriptCommandsPrivilege == b.actionScriptCommandsPrivilege &&
         a.unmanagedAssetPrivilege == b.unmanagedAssetPrivilege;
}
