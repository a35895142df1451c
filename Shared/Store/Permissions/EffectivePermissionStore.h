// An operator's effective privileges: the default block with the blocks of
// every role the operator is a member of merged in, in role order. The result
// is cached by name for the life of the store and never recomputed, so build
// a store for the work at hand and drop it with that work.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Store/Permissions/OperatorsByName.h"
#include "Shared/Store/Permissions/Permissions.h"
#include "Shared/Store/Permissions/UserRole.h"

#include <map>

class EffectivePermissionStore {
public:
  EffectivePermissionStore(OperatorsByName operators, UserRoleMap roles);

  // NoSuchUserID when the name is neither cached nor an operator.
  const Permissions& GetEffectivePermissions(UTF8Ref name);
  // With rolesOnly, the master flag of the effective privileges. Otherwise the
  // operator's own master flag, else that of the effective privileges; a name
  // that is no operator raises NoSuchUserID then even when it is cached.
  bool IsMaster(UTF8Ref name, bool rolesOnly);

  const OperatorsByName& Operators() const noexcept { return operators_; }
  // Changes made here reach only names not yet cached.
  UserRoleMap& Roles() noexcept { return roles_; }

private:
  OperatorsByName operators_;
  UserRoleMap roles_;
  // Keyed by the name as asked for, byte for byte.
  std::map<AutoUString<UTF8>, Permissions> cache_;
};
