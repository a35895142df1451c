#include "Shared/Store/Permissions/OperatorsByName.h"

#include "Shared/Portable/Ascii/CaseFolding.h"

bool OperatorNameLess::operator()(UTF8Ref a, UTF8Ref b) const noexcept {
  return CompareIgnoringCase(a, b) < 0;
}

void OperatorsByName::Add(const UserInfo& user) { operators_.insert_or_assign(user.mastheadUsername, user); }

const UserInfo& OperatorsByName::Get(UTF8Ref name) const {
  const UserInfo* user = Find(name);
  if (user == nullptr) throw NoSuchUserID();
  return *user;
}

const UserInfo* OperatorsByName::Find(UTF8Ref name) const {
  const auto found = operators_.find(name);
  return found == operators_.end() ? nullptr : &found->second;
}
