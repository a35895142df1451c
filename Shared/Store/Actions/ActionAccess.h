// Who may act on or see stored actions. A master operator may do anything.
// Another operator acts on its own actions, and on another's only with the
// privilege of seeing other operators' actions, when that issuer is no master
// operator, holds no role the caller lacks and no management right the caller
// lacks. Management rights are used only after their signed data verified.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Sites/Operators/TextPairList.h"
#include "Shared/Store/Actions/Action.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

class DatabaseConnection;
class ServerDataUser;

struct ActionAccessStatements {
  static constexpr std::string_view RolesOfUser =
      "select RA.RoleID from ROLE_USER_ASSIGNMENTS RA where RA.UserID = ? and ( RA.Explicit = 1 or RA.Inherited = 1 "
      ")";
  static constexpr std::string_view ManagementRights =
      "select ManagementRights, SignedData from USERINFO where UserID = ?";
  static constexpr std::string_view VisibleThroughIssuerSQLServer =
      "select D.ID \nfrom ACTION_DEFS D \n inner loop join ACTION_FLAGS A \n\ton D.ID = A.ActionID \n\tand A.IssuerID "
      "= ? \n where D.ID = ?";
  static constexpr std::string_view VisibleThroughIssuer =
      "select D.ID \nfrom ACTION_DEFS D \n inner join ACTION_FLAGS A \n\ton D.ID = A.ActionID \n\tand A.IssuerID = ? "
      "\n where D.ID = ?";
};

struct CanSeeActionCall {
  static constexpr std::string_view SQLServer = "{call fetch_canSeeAction( ?, ? )}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT * FROM fetch_canSeeAction( ?, ? )";
};

// Checks an operator's stored management rights against the signed data of
// its USERINFO row; raises when they do not verify, so that rights changed
// behind the server's back are never used.
class ManagementRightsVerifier {
public:
  virtual ~ManagementRightsVerifier() = default;
  virtual void Verify(std::int32_t userID, ConstData rights, UTF8Ref signedData) const = 0;
};

// Stored management rights that are not a list of computer assignments.
class MalformedManagementRights : public ExceptionPL {
public:
  MalformedManagementRights();
};

std::set<std::uint32_t> RolesOfUser(DatabaseConnection& connection, std::int32_t userID);

// The operator's computer assignments, each one management right; none when
// the operator has none stored (or no row). The stored form begins with the
// assignments as a text pair list; what follows them is not read. The
// verifier sees the stored bytes and the row's signed data before they are
// read.
std::optional<TextPairList> ManagementRightsOfOperator(DatabaseConnection& connection, std::int32_t userID,
                                                              const ManagementRightsVerifier& verifier);

// Every right of `rights` equals one of `of`; an empty list is contained in
// any list.
bool ManagementRightsContained(const TextPairList& rights, const TextPairList& of);

// The issuers are read in ascending identifier order; an identifier without
// flags raises NothingReturnedFromQuery, except for a master operator, for
// whom nothing is read.
bool CanActOnActions(DatabaseConnection& connection, const ServerDataUser& user,
                     const ManagementRightsVerifier& verifier, const ActionIDSet& ids);

// A master operator, and a caller entitled to every computer's results, see
// every action; a caller who may see other operators' actions sees those that
// ran on a computer visible to it, and any other caller its own.
bool CanSeeAction(DatabaseConnection& connection, const ServerDataUser& user, std::uint32_t actionID);
