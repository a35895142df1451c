// The operators of a deployment keyed by masthead user name, names compared
// without regard to ASCII case. Looking up a name that is no operator raises
// NoSuchUserID.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Store/Permissions/UserInfo.h"

#include <map>
#include <utility>

// No operator has the name or identifier asked for.
class NoSuchUserID : public DebuggableException {};

// Transparent, so that a map keyed by owned names is searched with a range.
struct OperatorNameLess {
  using is_transparent = void;
  bool operator()(UTF8Ref a, UTF8Ref b) const noexcept;
};

class OperatorsByName {
public:
  using Map = std::map<AutoUString<UTF8>, UserInfo, OperatorNameLess>;

  OperatorsByName() = default;
  explicit OperatorsByName(Map operators) : operators_(std::move(operators)) {}

  // Adds the operator under its masthead user name, replacing one of that name.
  void Add(const UserInfo& user);

  // NoSuchUserID when absent.
  const UserInfo& Get(UTF8Ref name) const;
  // Null when absent.
  const UserInfo* Find(UTF8Ref name) const;

  const Map& Operators() const noexcept { return operators_; }

private:
  Map operators_;
};
