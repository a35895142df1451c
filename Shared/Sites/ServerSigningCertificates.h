// This root server's signing key and certificates: the protected key file in
// the storage folder, the certificates kept in an admin field named after the
// server's ID, and which certificate signs with which digest. A certificate
// counts as the deployment's only when a site certificate's key signed it.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/SMIMESignedMessage.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <vector>

class DatabaseConnection;

FileLocation GetEncryptedServerSigningKeyPath(const FileLocation& storageFolder);
// "ServerSigningCertificate_" and this server's ID in decimal.
AutoUString<UTF8> ServerSigningCertificateFieldName(DatabaseConnection& connection);

// The key file exists and the certificate field has a live row; the field is
// not read when the file is missing. Database errors propagate.
bool ServerSigningKeyIsAvailable(DatabaseConnection& connection, const FileLocation& storageFolder);

// The first certificate of the field: NoSuchAdminFieldException without the
// field, PEMReadX509Failed when it holds none.
AutoX509 ReadServerSigningCertificate(DatabaseConnection& connection);
AutoX509 ReadServerSigningCertificateIncludingDeleted(DatabaseConnection& connection);

// The field's certificates, in their order, that a site certificate issued;
// empty without the field or with an empty one.
AutoX509Stack LoadServerSigningCertificates(DatabaseConnection& connection);
// The first loaded certificate that the last site certificate issued, else
// ReadServerSigningCertificate.
AutoX509 CurrentServerSigningCertificate(DatabaseConnection& connection);

// The signing certificate's chain as CERTIFICATES records it replaces
// `certificates`; when the table knows nothing above the certificate, the
// loaded server signing certificates take its place if the first has the
// certificate's key, else the certificate alone. The entries point into
// `certificates`, so it must outlive them. With two or more certificates and
// "sha256" allowed, the first signs with sha256 and the others with the
// remaining digests; otherwise every certificate signs with every allowed
// digest.
std::vector<MessageSigner> MakeSignerList(DatabaseConnection& connection, X509* signingCertificate,
                                          AutoX509Stack& certificates);
