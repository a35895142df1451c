// The server's folders and the client key storage files, found through the
// registry values that the installer writes. Each function reads its setting
// anew at every call; a required value that is missing or empty raises
// MissingRegistrySetting, except in the key storage functions, which answer
// an empty location instead.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Files/FileLocation.h"

// The message names the missing value, as "Hestral Server/StoragePath regkey missing".
class MissingRegistrySetting : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// "Hestral Server", "GlobalOptions", "StoragePath".
FileLocation GetStoragePath();
// "Hestral Server", no module, "HestralServerFolder".
FileLocation GetServerFolder();
// The folder of the published XML schemas: "Reference" in the server folder.
FileLocation GetServerReferenceFolder();
// "HestralClient", "GlobalOptions", "StoragePath": the client program
// installed on the same machine.
FileLocation GetClientStoragePath();
// "KeyStorage" in the client storage folder.
FileLocation GetClientKeyStoragePath();

// Files of the client key storage; empty without the client storage value.
FileLocation GetClientCertificatePath();
FileLocation GetClientCACertificatePath();
FileLocation GetClientKeyPath();
FileLocation GetLegacyClientCertificatePath();
FileLocation GetLegacyClientCACertificatePath();
