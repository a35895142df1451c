// Certificates of the deployment as the CERTIFICATES table records them: the
// issuer of a certificate and the chain of issuers above it. A stored
// certificate counts as an issuer only when its subject is the certificate's
// issuer name and its key verifies the certificate's signature.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <string_view>

class DatabaseConnection;
using X509_NAME = struct X509_name_st;

// No stored certificate issued the given one.
class UnableToFindCertificate : public DebuggableException {};

// The statement is the same on every kind of database.
inline constexpr std::string_view CertificatesBySubjectSelect = "select Certificate \nfrom CERTIFICATES \nwhere Subject = ? \n";

// The one-line form in which the table keeps subject and issuer names
// ("/O=.../CN=..."), cut to 2048 characters.
AutoUString<UTF8> CertificateNameLine(const X509_NAME* name);

// The stored issuer of the certificate. Among several, one that the newer
// built-in registrar did not issue is preferred. UnableToFindCertificate
// when none is stored.
AutoX509 GetIssuerCertificate(DatabaseConnection& connection, X509* certificate);

// The issuers above the certificate, nearest first, up to a self-issued
// root or the first issuer the table does not hold; empty when it holds
// none. The certificate itself is not in it.
AutoX509Stack GetCertificateChain(DatabaseConnection& connection, X509* certificate);

// The same walk, where a step the table cannot make is looked for among the
// deployment's site certificates; NoSuchAdminFieldException when that is
// needed and the database has no site certificates.
AutoX509Stack BuildCertificateChain(DatabaseConnection& connection, X509* certificate);

// The signing certificate followed by its chain from the table: a stack of
// the certificate alone means the table knows nothing above it.
AutoX509Stack LookupSigningChain(DatabaseConnection& connection, X509* certificate);
