// The client key storage files, found through the client program's storage
// folder (the server's own folders are in ServerFolders.h). Each function
// reads its setting anew at every call and answers an empty location when
// the client storage value is missing.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Settings/ServerFolders.h"

// "KeyStorage" in the client storage folder; raises MissingRegistrySetting
// without the client storage value.
FileLocation GetClientKeyStoragePath();

// Files of the client key storage; empty without the client storage value.
FileLocation GetClientCertificatePath();
FileLocation GetClientCACertificatePath();
FileLocation GetClientKeyPath();
FileLocation GetLegacyClientCertificatePath();
FileLocation GetLegacyClientCACertificatePath();
