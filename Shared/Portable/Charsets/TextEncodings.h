// The process-wide character sets: the content character set in which the
// deployment's content and action files are written, the system's default
// set, and UTF-8. They read "US-ASCII" until SetDeploymentTextEncodings runs
// once at start-up, before other threads read them without a lock.
#pragma once

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"

// Fixes the content character set from its configured name and the system
// set from the converter library's default (the configured legacy code page);
// call it after InitializeICU. A name the library cannot open is no error: the
// default set becomes the content set too. A canonical name over 48 bytes
// raises ConstDataCapacityExceeded.
void SetDeploymentTextEncodings(UTF8Ref contentCharacterSetName);

const IANANamedTextEncoding& DeploymentTextEncoding() noexcept;
const IANANamedTextEncoding& SystemTextEncoding() noexcept;
const IANANamedTextEncoding& UTF8TextEncoding() noexcept;
// The content character set's canonical name, the same set as DeploymentTextEncoding.
UTF8Ref ContentCharacterSetName() noexcept;
