// A search request on a connection: base, scope, size limit and the
// attributes to return, set in any order, then Run with a filter. Values from
// outside that go into the filter must pass EscapeLDAPFilterValue first. The
// connection is not owned and must outlive the search and its results.
#pragma once

#include "Shared/Portable/Binary/OptionalText.h"
#include "Shared/Portable/LDAP/LDAPOwners.h"
#include "Shared/Portable/LDAP/LDAPSearchResult.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class LDAPConnection;
struct ldapcontrol;

class LDAPSearch {
public:
  static constexpr std::int32_t ScopeBase = 0;
  static constexpr std::int32_t ScopeOneLevel = 1;
  static constexpr std::int32_t ScopeSubtree = 2;

  // No base, scope subtree, no size limit, no attribute named.
  explicit LDAPSearch(LDAPConnection& connection) noexcept : connection_(&connection) {}

  void SetBase(UTF8Ref dn) { base_.Assign(dn.AsData()); }
  void SetScope(std::int32_t scope) noexcept { scope_ = scope; }
  // 0 is no limit.
  void SetSizeLimit(std::int32_t count) noexcept { sizeLimit_ = count; }
  void AddAttribute(UTF8Ref name) { attributes_.emplace_back(name); }
  void AddAttributes(UTF8Ref first, UTF8Ref second, UTF8Ref third);

  // Logs the request in the category "debug" when that is enabled. With no
  // attribute named, "objectClass" is asked for, and stays in the request.
  // A server that stops at the size limit is no failure: its entries come
  // back. Any other failure raises LDAPQRM::LDAPError.
  LDAPSearchResult Run(UTF8Ref filter);

private:
  LDAPConnection* connection_;
  OptionalText base_;
  std::int32_t scope_ = ScopeSubtree;
  std::int32_t sizeLimit_ = 0;
  std::vector<CopiedUString<UTF8>> attributes_;
};

// One search: the result message, owned. The base is none for the library's
// default; controls may be null; InfiniteTimeout waits without limit (other
// time-outs are microseconds, also sent to the server as its time limit in
// whole seconds). Raises LDAPQRM::LDAPError for any answer but success and
// the size limit; the message is freed on that path too.
LDAPMessagePtr SearchLDAP(const LDAPConnection& connection, std::optional<UTF8Ref> base, std::int32_t scope,
                          UTF8Ref filter, std::span<const CopiedUString<UTF8>> attributes, bool attributesOnly,
                          ldapcontrol** serverControls, ldapcontrol** clientControls, std::int64_t timeoutMicroseconds,
                          std::int32_t sizeLimit);
