// The deployment-wide documents that the master action site carries besides
// content: operators' signed management rights, roles' signed subscription
// actions, and the revoked computer certificates. Readers only; the
// documents' signatures, and the rows' own, are the caller's to check.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"

#include <cstdint>
#include <string_view>
#include <vector>

class DatabaseConnection;

struct ActionSiteDocumentQueries {
  static constexpr std::string_view ManagementRights =
      "select UserID, ManagementRightsModified, ManagementRightsSMIME, SignedData from USERINFO \nwhere "
      "ManagementRightsModified is not null and ManagementRightsSMIME is not null";
  static constexpr std::string_view RoleSubscriptions =
      "select RoleID, ModificationTime, SubscriptionSMIME from ROLES where IsDeleted = 0 order by RoleID";
  static constexpr std::string_view RevokedComputerCertificates =
      "select RevokedTime, Certificate from COMPUTER_CERTIFICATES where IsRevoked = 1";
};

// One signed document with its owner's number and its time (microseconds
// since 1970 UTC).
struct StoredSiteDocument {
  std::uint32_t id = 0;
  std::int64_t modified = 0;
  AutoUString<UTF8> document;
  // The row's own signature over its fields; read with management rights only.
  AutoUString<UTF8> signedData;
};

// In row order.
std::vector<StoredSiteDocument> ReadManagementRightsDocuments(DatabaseConnection& connection);
// The live roles in RoleID order, those without a subscription action left out.
std::vector<StoredSiteDocument> ReadRoleSubscriptionDocuments(DatabaseConnection& connection);

// The revoked computer certificates and the latest revocation time among
// them (0 without any).
struct RevokedComputerCertificates {
  AutoX509Stack certificates;
  std::int64_t latestRevokedTime = 0;
};
RevokedComputerCertificates ReadRevokedComputerCertificates(DatabaseConnection& connection);
