// The server's folders, found through the registry values that the installer
// writes. Each function reads its value anew at every call; a value that is
// missing or empty raises MissingRegistrySetting.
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
