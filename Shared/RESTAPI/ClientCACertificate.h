// The certificate of this server's client certificate authority, kept as PEM
// text in the admin field "ClientCACertificate_" + the server's ID. The name
// is built anew from DBINFO at every call; nothing is cached, and the
// certificate is returned as stored: matching it to the key is the caller's.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

class DatabaseConnection;

// "ClientCACertificate_" and the server's ID in decimal without leading zeros.
// NothingReturnedFromQuery when DBINFO has no row.
AutoUString<UTF8> ClientCACertificateFieldName(DatabaseConnection& connection);

// The first certificate of the live field. NoSuchAdminFieldException without
// a live row, PEMReadX509Failed when the contents hold no certificate.
AutoX509 ReadClientCACertificate(DatabaseConnection& connection);
