// Where the root server finds its client certificate authority's key: the
// protected file "EncryptedClientCAKey" in the storage folder, usable once the
// authority's certificate field is in the database too. The key files of the
// server are all read through LoadProtectedPrivateKey.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

class DatabaseConnection;

// "EncryptedClientCAKey" in the storage folder.
FileLocation ClientCAKeyLocation(const FileLocation& storageFolder);

// The key of a file sealed under the machine key: the file layer's errors,
// ProtectedDataRejected, or ReadPrivateKeyFailed for what holds no PEM key.
AutoEVPKey LoadProtectedPrivateKey(const FileLocation& location);

// The key file exists and the certificate field has a live row; the database
// is not asked when the file is missing. Database errors propagate.
bool IsClientCAKeyAvailable(DatabaseConnection& connection, const FileLocation& storageFolder);
