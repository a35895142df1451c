// The deployment's security data kept in the database as admin fields: the
// masthead and the site certificates, returned parsed. Site certificates issued
// by the newer built-in registrar come first; in the strict form the others
// are dropped unless SHA-1 is an allowed signature algorithm.
#pragma once

#include "Shared/Database/AdminFieldNames.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <optional>

class DatabaseConnection;

inline constexpr AdminFieldID MastheadFieldID = 0;
inline constexpr AdminFieldID SiteCertificateFieldID = 1;
inline constexpr AdminFieldID PendingSiteCertificatesFieldID = 2;

// The signer kinds a database masthead is checked against.
inline constexpr MastheadSignerKinds DatabaseMastheadSignerKinds = 6;

// Raise NoSuchAdminFieldException without the field, and the masthead
// parser's errors for a text that is no valid masthead.
Masthead GetDatabaseMasthead(DatabaseConnection& connection);
Masthead GetDatabaseMastheadIncludingDeleted(DatabaseConnection& connection);

// Raise without the field, and PEMReadX509Failed when it holds no certificate.
AutoX509Stack ReadSiteCertificateList(DatabaseConnection& connection);  // strict order
AutoX509Stack ReadAllSiteCertificates(DatabaseConnection& connection);  // full order
// Without the field: no list. Kept in their stored order.
std::optional<AutoX509Stack> ReadPendingSiteCertificates(DatabaseConnection& connection);

// The first and the last of ReadSiteCertificateList; an empty list raises
// InvalidIndexForX509Stack.
AutoX509 GetPrimarySiteCertificate(DatabaseConnection& connection);
AutoX509 GetLastSiteCertificate(DatabaseConnection& connection);

// A new list holding its own references.
AutoX509Stack OrderSiteCertificates(const AutoX509Stack& certificates, bool strict);
