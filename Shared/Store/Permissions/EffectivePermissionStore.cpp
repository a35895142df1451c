#include "Shared/Store/Permissions/EffectivePermissionStore.h"

#include <utility>

EffectivePermissionStore::EffectivePermissionStore(OperatorsByName operators, UserRoleMap roles)
    : operators_(std::move(operators)), roles_(std::move(roles)) {}

const Permissions& EffectivePermissionStore::GetEffectivePermissions(UTF8Ref name) {
  AutoUString<UTF8> key(name);
  if (const auto cached = cache_.find(key); cached != cache_.end()) return cached->second;
  const std::uint32_t userID = operators_.Get(name).userID;
  Permissions effective;
  for (const auto& [roleID, role] : roles_)
    if (role.HasMember(userID)) effective.Merge(role.permissions);
  return cache_.emplace(std::move(key), effective).first->second;
}

bool EffectivePermissionStore::IsMaster(UTF8Ref name, bool rolesOnly) {
  if (!rolesOnly && operators_.Get(name).permissions.isMaster) return true;
  return GetEffectivePermissions(name).isMaster;
}
